// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/marvend_event_list.h"
#include "storage/change_stamp.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The system calls a safe save makes, one virtual per step so that tests can make any step fail
/// while the others act on real files. Each returns what its POSIX call returns and leaves the
/// reason in errno.
class SaveFileSystem {
  public:
    virtual ~SaveFileSystem() = default;
    virtual int Lstat(const std::string& path, struct stat& info);
    /// stat(): the status of the file a path leads to, links followed.
    virtual int Stat(const std::string& path, struct stat& info);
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
    /// open(path, flags) of a file that exists (the lock and the write in place use it).
    virtual int OpenExisting(const std::string& path, int flags);
    /// Takes a write lock on the whole file without waiting: an open-file-description lock
    /// (F_OFD_SETLK), which network file systems carry to the server and which closing another
    /// descriptor of the same file in this process does not release.
    virtual int TryLock(int fd);
    virtual int Truncate(int fd, off_t length);
};

enum class SaveStatus {
    Saved,
    CannotCreate,  ///< nothing was written: "Cannot save private/group file"
    WriteFailed,   ///< writing failed after the save began: the generic failed-command report
    Changed,       ///< the file is not the version expected (SaveGuard); nothing was written
    Locked,        ///< another program held the file's lock for the whole wait; nothing written
};

/// What a save that must not overwrite another program's change expects to find. The file's
/// stamp is compared under the file's lock right before it is replaced, and the save goes on
/// only when it is the stamp expected.
struct SaveGuard {
    /// The stamp of the version this copy was read from or last wrote; none = no file is
    /// expected at the path. A missing file where one was expected counts as a change.
    std::optional<FileStamp> expected;
    /// How long to wait for another program's lock on the file before giving up.
    std::chrono::milliseconds lockWait{10000};
    /// The descriptor through which the caller already holds the file's lock (LockFileAt), for
    /// a read-change-write under one lock; -1 = the save takes the lock itself.
    int heldLock = -1;
};

struct SaveResult {
    SaveStatus status = SaveStatus::CannotCreate;
    std::string
        message;  ///< English account of a failure, with the system's reason; empty if saved
    /// The new file's last-modified time (seconds since 1970, UTC) taken once all data was
    /// written, before the file was closed; the group refresh compares it later.
    std::int64_t modifiedSeconds = 0;
    /// Saved: the stamp of the file put in place, taken before it was closed.
    std::optional<FileStamp> stamp;
    /// Changed: the stamp of what was found at the path instead (none = no file).
    std::optional<FileStamp> found;
    /// Saved: the folder refused new files, so the file was written over in place.
    bool inPlace = false;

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
///
/// Where the folder refuses new files (or refuses the rename, as a sticky folder does for another
/// user's file) while the file itself may be written, the bytes are written over the file in
/// place, flushed and synced; a reader during that write can see a mixture of old and new bytes.
///
/// With a `guard`, the old file's lock is taken (waiting at most guard->lockWait) and its stamp
/// compared with the expected one right before it is replaced; when they differ nothing is
/// written and the result is Changed. A share without locks is compared without one.
///
/// A successful save also removes this file's own leftover temporary files that are more than an
/// hour old (a save killed midway leaves one; no save in progress is that old).
SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, SaveFileSystem& fs,
                          const SaveGuard* guard = nullptr);
SaveResult SaveFileSafely(const std::string& path, std::string_view bytes);

/// Writes a schedule (WriteSchedule) and saves it with SaveFileSafely. A list the format cannot
/// hold (too many items, a text too long) is WriteFailed before the disk is touched.
SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password,
                            SaveFileSystem& fs, const SaveGuard* guard = nullptr);
SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password = {});

}  // namespace marvend
