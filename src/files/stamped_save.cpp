// SPDX-License-Identifier: MIT
#include "files/stamped_save.h"

#include <fstream>
#include <iterator>

#include "files/file_stamp.h"

namespace marvend {
namespace {

/// Whether the file at `path` holds exactly `bytes`.
bool HoldsBytes(const std::string& path, std::string_view bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == bytes;
}

}  // namespace

StampedSave SaveBytesWithStamp(const std::string& path, std::string_view bytes, SaveFileSystem& fs,
                               const SaveGuard* guard) {
    StampedSave save;
    save.hash = HashOf(bytes);
    save.result = SaveFileSafely(path, bytes, fs, guard);
    if (guard != nullptr && save.result.status == SaveStatus::Changed && save.result.found &&
        HoldsBytes(path, bytes)) {
        // The file changed, but into exactly what this save writes (an earlier save of ours that
        // its share finished late): nothing can be lost by writing it again.
        SaveGuard same = *guard;
        same.expected = save.result.found;
        save.result = SaveFileSafely(path, bytes, fs, &same);
    }
    if (!save.result.ok()) {
        return save;
    }
    // The stamp of the new file taken while it was still open; then again from the path when it
    // is still the same file (a file system that stamps a file again when it is closed gives the
    // final time).
    save.stamp = save.result.stamp;
    const std::optional<GroupFileStamp> now = StampOfPath(path);
    if (now && save.stamp && now->device == save.stamp->device && now->inode == save.stamp->inode) {
        save.stamp = now;
    }
    save.unproven = !save.stamp || StampIsUnproven(*save.stamp, FileSystemNowNanoseconds());
    return save;
}

StampedSave SaveScheduleWithStamp(const std::string& path, ScheduleKind kind,
                                  const MarvendEventList& list, std::string_view password,
                                  SaveFileSystem& fs, const SaveGuard* guard) {
    std::string bytes;
    const WriteResult written = WriteSchedule(bytes, kind, list, password);
    if (!written.ok()) {
        StampedSave save;
        save.result.status = SaveStatus::WriteFailed;
        save.result.message = written.message;
        return save;
    }
    return SaveBytesWithStamp(path, bytes, fs, guard);
}

}  // namespace marvend
