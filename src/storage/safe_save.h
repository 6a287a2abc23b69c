#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/marvend_event_list.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The system calls a safe save makes, one virtual per step so that tests can make any step fail
/// while the others act on real files. Each returns what its POSIX call returns and leaves the
/// reason in errno.
class SaveFileSystem {
  public:
    virtual ~SaveFileSystem() = default;
    virtual int Lstat(const std::string& path, struct stat& info);
    virtual ssize_t ReadLink(const std::string& path, std::string& target);
    virtual int Access(const std::string& path, int mode);
    /// open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode)
    virtual int CreateExclusive(const std::string& path, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int ChangeMode(int fd, mode_t mode);
    virtual int ChangeGroup(int fd, gid_t group);
    virtual int DataSync(int fd);
    virtual int Fstat(int fd, struct stat& info);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    /// Opens the directory and fsyncs it.
    virtual int SyncDirectory(const std::string& directory);
};

enum class SaveStatus {
    Saved,
    CannotCreate,  ///< nothing was written: "Cannot save private/group file"
    WriteFailed,   ///< writing failed after the save began: the generic failed-command report
};

struct SaveResult {
    SaveStatus status = SaveStatus::CannotCreate;
    std::string
        message;  ///< English account of a failure, with the system's reason; empty if saved
    /// The new file's last-modified time (seconds since 1970, UTC) taken once all data was
    /// written, before the file was closed; the group refresh compares it later.
    std::int64_t modifiedSeconds = 0;

    bool ok() const { return status == SaveStatus::Saved; }
};

/// Replaces the file at `path` by `bytes` so that the old file is never damaged: the bytes go to
/// a new file in the same directory, which is flushed to disk (fdatasync) and renamed over the
/// old one; then the directory is synced so that the rename survives a power cut. A reader sees
/// the whole old file or the whole new one. The new file gets the old one's permission bits (and
/// group, where allowed), or 0666 less the umask when there was none; a symbolic link is followed
/// and its target replaced, the link kept. An existing file that the user may not write, or a
/// directory at `path`, is refused with CannotCreate. On any failure the old file is untouched
/// and the temporary file removed.
SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, SaveFileSystem& fs);
SaveResult SaveFileSafely(const std::string& path, std::string_view bytes);

/// Writes a schedule (WriteSchedule) and saves it with SaveFileSafely. A list the format cannot
/// hold (too many items, a text too long) is WriteFailed before the disk is touched.
SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password,
                            SaveFileSystem& fs);
SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password = {});

}  // namespace marvend
