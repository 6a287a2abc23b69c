#include "files/stamped_save.h"

#include "files/file_stamp.h"

namespace marvend {
namespace {

// Passes every call on to the file system it wraps and keeps the last status taken of an open
// file: the safe save takes it of its new file once all data is written.
class StampRecorder final : public SaveFileSystem {
  public:
    explicit StampRecorder(SaveFileSystem& inner) : inner_(inner) {}

    int Lstat(const std::string& path, struct stat& info) override {
        return inner_.Lstat(path, info);
    }
    ssize_t ReadLink(const std::string& path, std::string& target) override {
        return inner_.ReadLink(path, target);
    }
    int Access(const std::string& path, int mode) override { return inner_.Access(path, mode); }
    int CreateExclusive(const std::string& path, mode_t mode) override {
        return inner_.CreateExclusive(path, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        return inner_.Write(fd, data, size);
    }
    int ChangeMode(int fd, mode_t mode) override { return inner_.ChangeMode(fd, mode); }
    int ChangeGroup(int fd, gid_t group) override { return inner_.ChangeGroup(fd, group); }
    int DataSync(int fd) override { return inner_.DataSync(fd); }
    int Fstat(int fd, struct stat& info) override {
        const int result = inner_.Fstat(fd, info);
        if (result == 0) {
            stamp = StampOf(info);
        }
        return result;
    }
    int Close(int fd) override { return inner_.Close(fd); }
    int Rename(const std::string& from, const std::string& to) override {
        return inner_.Rename(from, to);
    }
    int Unlink(const std::string& path) override { return inner_.Unlink(path); }
    int SyncDirectory(const std::string& directory) override {
        return inner_.SyncDirectory(directory);
    }

    std::optional<GroupFileStamp> stamp;

  private:
    SaveFileSystem& inner_;
};

}  // namespace

StampedSave SaveBytesWithStamp(const std::string& path, std::string_view bytes,
                               SaveFileSystem& fs) {
    StampRecorder recorder(fs);
    StampedSave save;
    save.hash = HashOf(bytes);
    save.result = SaveFileSafely(path, bytes, recorder);
    if (!save.result.ok()) {
        return save;
    }
    save.stamp = recorder.stamp;
    const std::optional<GroupFileStamp> now = StampOfPath(path);
    if (now && save.stamp && now->device == save.stamp->device && now->inode == save.stamp->inode) {
        save.stamp = now;
    }
    save.unproven = !save.stamp || StampIsUnproven(*save.stamp, FileSystemNowNanoseconds());
    return save;
}

StampedSave SaveScheduleWithStamp(const std::string& path, ScheduleKind kind,
                                  const MarvendEventList& list, std::string_view password,
                                  SaveFileSystem& fs) {
    std::string bytes;
    const WriteResult written = WriteSchedule(bytes, kind, list, password);
    if (!written.ok()) {
        StampedSave save;
        save.result.status = SaveStatus::WriteFailed;
        save.result.message = written.message;
        return save;
    }
    return SaveBytesWithStamp(path, bytes, fs);
}

}  // namespace marvend
