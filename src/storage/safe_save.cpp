#include "storage/safe_save.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace marvend {

// ---- The real system calls ----

int SaveFileSystem::Lstat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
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

SaveResult SaveFileSafely(const std::string& path, std::string_view bytes, SaveFileSystem& fs) {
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
        return Failure(SaveStatus::CannotCreate, "Cannot create a file in " + directory, errno);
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
    if (fs.Rename(temporary, target) != 0) {
        return abandon("Cannot replace " + target);
    }
    // The new file is in place now. Some file systems (network shares among them) cannot sync a
    // directory and say so; that is no failure of the save.
    if (fs.SyncDirectory(directory) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EROFS) {
        return Failure(SaveStatus::WriteFailed,
                       target + " was replaced, but its folder could not be flushed to disk",
                       errno);
    }

    SaveResult result;
    result.status = SaveStatus::Saved;
    result.modifiedSeconds = written.st_mtim.tv_sec;
    return result;
}

SaveResult SaveFileSafely(const std::string& path, std::string_view bytes) {
    SaveFileSystem fs;
    return SaveFileSafely(path, bytes, fs);
}

SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password,
                            SaveFileSystem& fs) {
    std::string bytes;
    const WriteResult written = WriteSchedule(bytes, kind, list, password);
    if (!written.ok()) {
        SaveResult result;
        result.status = SaveStatus::WriteFailed;
        result.message = written.message;
        return result;
    }
    return SaveFileSafely(path, bytes, fs);
}

SaveResult SaveScheduleFile(const std::string& path, ScheduleKind kind,
                            const MarvendEventList& list, std::string_view password) {
    SaveFileSystem fs;
    return SaveScheduleFile(path, kind, list, password, fs);
}

}  // namespace marvend
