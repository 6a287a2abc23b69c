// SPDX-License-Identifier: MIT
#include "storage/safe_save.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "storage/file_lock.h"
#include "storage/temporary_sweep.h"

namespace marvend {

// ---- The real system calls ----

int SaveFileSystem::Lstat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int SaveFileSystem::Stat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}

ssize_t SaveFileSystem::ReadLink(const std::string& path, std::string& target) {
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length >= 0) {
        target.assign(buffer, static_cast<std::size_t>(length));
    }
    return length;
}

int SaveFileSystem::Access(const std::string& path, int mode) {
    return ::access(path.c_str(), mode);
}

int SaveFileSystem::CreateExclusive(const std::string& path, mode_t mode) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

ssize_t SaveFileSystem::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SaveFileSystem::ChangeMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int SaveFileSystem::ChangeGroup(int fd, gid_t group) {
    return ::fchown(fd, static_cast<uid_t>(-1), group);
}

int SaveFileSystem::DataSync(int fd) {
    return ::fdatasync(fd);
}

int SaveFileSystem::Fstat(int fd, struct stat& info) {
    return ::fstat(fd, &info);
}

int SaveFileSystem::Close(int fd) {
    return ::close(fd);
}

int SaveFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int SaveFileSystem::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int SaveFileSystem::SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

int SaveFileSystem::OpenExisting(const std::string& path, int flags) {
    return ::open(path.c_str(), flags);
}

int SaveFileSystem::TryLock(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0;
    return ::fcntl(fd, F_OFD_SETLK, &whole);
}

int SaveFileSystem::Truncate(int fd, off_t length) {
    return ::ftruncate(fd, length);
}

// ---- The safe save ----

namespace {

constexpr int kMaxLinkDepth = 40;

std::string DirectoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

SaveResult Failure(SaveStatus status, const std::string& what, int error) {
    SaveResult result;
    result.status = status;
    result.message = what + ": " + std::strerror(error);
    return result;
}

// Follows symbolic links so that the save replaces the file a link points to and keeps the link.
// A link to a file that does not exist yet names the file to create.
bool ResolveTarget(SaveFileSystem& fs, std::string path, std::string& target, int& error) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (fs.Lstat(path, info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return true;
        }
        std::string link;
        if (fs.ReadLink(path, link) < 0) {
            error = errno;
            return false;
        }
        path = (!link.empty() && link.front() == '/') ? link : DirectoryOf(path) + "/" + link;
    }
    error = ELOOP;
    return false;
}

std::string RandomSuffix() {
    if (sodium_init() < 0) {
        return std::to_string(::getpid());
    }
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(8, '0');
    for (char& c : suffix) {
        c = kDigits[randombytes_uniform(sizeof kDigits - 1)];
    }
    return suffix;
}

bool WriteAll(SaveFileSystem& fs, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = fs.Write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

namespace {

/// The folder refused a new file, or the rename over the file: the file may still be written.
bool FolderRefuses(int error) {
    return error == EACCES || error == EPERM;
}

/// The save's hold on the file while it compares and replaces it: the lock it took itself (or
/// the caller's) and the comparison with the expected stamp.
class GuardedReplace {
  public:
    GuardedReplace(SaveFileSystem& fs, const std::string& target, const SaveGuard* guard)
        : fs_(fs), target_(target), guard_(guard) {}
    ~GuardedReplace() { ReleaseFileLock(fs_, lock_); }
    GuardedReplace(const GuardedReplace&) = delete;
    GuardedReplace& operator=(const GuardedReplace&) = delete;

    /// Takes the lock and compares; Saved means the file may be replaced now.
    SaveResult Check() {
        SaveResult result;
        result.status = SaveStatus::Saved;
        if (guard_ == nullptr) {
            return result;
        }
        if (guard_->heldLock < 0) {
            lock_ = LockFileAt(fs_, target_, guard_->lockWait);
            if (lock_.status == LockStatus::TimedOut) {
                return Failure(SaveStatus::Locked,
                               "Another program is saving " + target_ + " and holds its lock",
                               lock_.error);
            }
        }
        struct stat info {};
        std::optional<FileStamp> current;
        if (fs_.Lstat(target_, info) == 0) {
            current = StampOf(info);
        }
        if (current != guard_->expected) {
            result.status = SaveStatus::Changed;
            result.found = current;
            result.message = target_ + " was changed by another program";
        }
        return result;
    }

  private:
    SaveFileSystem& fs_;
    const std::string& target_;
    const SaveGuard* guard_;
    FileLock lock_;
};

/// Writes `bytes` over the file in place: from its start, cut to their length, synced.
/// The lock, if any, stays with the guard's own descriptor of the file.
SaveResult WriteInPlace(SaveFileSystem& fs, const std::string& target, std::string_view bytes) {
    const int fd = fs.OpenExisting(target, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Failure(SaveStatus::CannotCreate, "Cannot write " + target, errno);
    }
    auto fail = [&](const std::string& what) {
        const int reason = errno;
        fs.Close(fd);
        return Failure(SaveStatus::WriteFailed, what, reason);
    };
    if (!WriteAll(fs, fd, bytes)) {
        return fail("Cannot write " + target);
    }
    if (fs.Truncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        return fail("Cannot set the length of " + target);
    }
    if (fs.DataSync(fd) != 0) {
        return fail("Cannot flush " + target + " to disk");
    }
    struct stat written {};
    if (fs.Fstat(fd, written) != 0) {
        return fail("Cannot read the time of " + target);
    }
    if (fs.Close(fd) != 0) {
        return Failure(SaveStatus::WriteFailed, "Cannot close " + target, errno);
    }
    SaveResult result;
    result.status = SaveStatus::Saved;
    result.modifiedSeconds = written.st_mtim.tv_sec;
    result.stamp = StampOf(written);
    result.inPlace = true;
    return result;
}

}  // namespace

SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, SaveFileSystem& fs,
                          const SaveGuard* guard) {
    if (path.empty()) {
        return Failure(SaveStatus::CannotCreate, "Cannot save a file without a name", ENOENT);
    }
    std::string target;
    int error = 0;
    if (!ResolveTarget(fs, path, target, error)) {
        return Failure(SaveStatus::CannotCreate, "Cannot follow the link " + path, error);
    }

    struct stat old {};
    const bool exists = fs.Lstat(target, old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        return Failure(SaveStatus::CannotCreate, "Cannot save " + target, EISDIR);
    }
    // Renaming over a file would replace it even when the user may not write it; refuse that as
    // writing in place would have been refused.
    if (exists && fs.Access(target, W_OK) != 0) {
        return Failure(SaveStatus::CannotCreate, "Cannot save " + target, errno);
    }

    const std::string directory = DirectoryOf(target);
    GuardedReplace replace(fs, target, guard);
    auto inPlace = [&]() {
        SaveResult checked = replace.Check();
        if (!checked.ok()) {
            return checked;
        }
        SaveResult result = WriteInPlace(fs, target, bytes);
        if (result.ok()) {
            SweepOldTemporaries(target);
        }
        return result;
    };

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = directory + "/." + BaseNameOf(target) + "." + RandomSuffix() + ".tmp";
        // 0666 less the umask, as for any new file; an existing file's bits are copied below.
        fd = fs.CreateExclusive(temporary, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        const int reason = errno;
        if (exists && FolderRefuses(reason)) {
            return inPlace();
        }
        return Failure(SaveStatus::CannotCreate, "Cannot create a file in " + directory, reason);
    }

    // From here on a failure removes the temporary file and leaves the old one as it was.
    auto abandon = [&](const std::string& what) {
        const int reason = errno;
        if (fd >= 0) {
            fs.Close(fd);
        }
        fs.Unlink(temporary);
        return Failure(SaveStatus::WriteFailed, what, reason);
    };

    if (exists) {
        // Keeping the group matters for files shared through a group's folder; a user who is
        // not in that group cannot keep it, and the file then belongs to the user's group.
        fs.ChangeGroup(fd, old.st_gid);
        if (fs.ChangeMode(fd, old.st_mode & 07777) != 0) {
            return abandon("Cannot give the new file the permissions of " + target);
        }
    }
    if (!WriteAll(fs, fd, bytes)) {
        return abandon("Cannot write " + temporary);
    }
    if (fs.DataSync(fd) != 0) {
        return abandon("Cannot flush " + temporary + " to disk");
    }
    struct stat written {};
    if (fs.Fstat(fd, written) != 0) {
        return abandon("Cannot read the time of " + temporary);
    }
    const int closing = fd;
    fd = -1;
    if (fs.Close(closing) != 0) {
        return abandon("Cannot close " + temporary);
    }

    // The comparison comes last, right before the rename, so that the window in which another
    // program's save could slip in unseen is as short as it can be; the lock closes it for every
    // program that locks.
    SaveResult checked = replace.Check();
    if (!checked.ok()) {
        fs.Unlink(temporary);
        return checked;
    }
    if (fs.Rename(temporary, target) != 0) {
        const int reason = errno;
        if (exists && FolderRefuses(reason)) {
            // A sticky folder refuses to replace another user's file that we may still write.
            fs.Unlink(temporary);
            SaveResult result = WriteInPlace(fs, target, bytes);
            if (result.ok()) {
                SweepOldTemporaries(target);
            }
            return result;
        }
        errno = reason;
        return abandon("Cannot replace " + target);
    }
    // The new file is in place now. Some file systems (network shares among them) cannot sync a
    // directory and say so; that is no failure of the save.
    if (fs.SyncDirectory(directory) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        return Failure(SaveStatus::WriteFailed,
                       target + " was replaced, but its folder could not be flushed to disk",
                       errno);
    }
    SweepOldTemporaries(target);

    SaveResult result;
    result.status = SaveStatus::Saved;
    result.modifiedSeconds = written.st_mtim.tv_sec;
    result.stamp = StampOf(written);
    return result;
}

SaveResult SaveFileSafely(const std::string& path, std::string_view bytes) {
    SaveFileSystem fs;
    return SaveFileSafely(path, bytes, fs);
}

SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password,
                            SaveFileSystem& fs, const SaveGuard* guard) {
    std::string bytes;
    const WriteResult written = WriteSchedule(bytes, kind, list, password);
    if (!written.ok()) {
        SaveResult result;
        result.status = SaveStatus::WriteFailed;
        result.message = written.message;
        return result;
    }
    return SaveFileSafely(path, bytes, fs, guard);
}

SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password) {
    SaveFileSystem fs;
    return SaveScheduleFile(path, kind, list, password, fs);
}

}  // namespace marvend
