// SPDX-License-Identifier: MIT
#include "storage/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

namespace marvend {
namespace {

// The pause between tries while another descriptor keeps the lock.
constexpr std::chrono::milliseconds kRetryPause{20};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void Pause() {
    // 20 ms is 20,000,000 ns, within the nanosecond field's range, so the seconds field stays 0.
    const struct timespec pause {
        0, std::chrono::duration_cast<std::chrono::nanoseconds>(kRetryPause).count()
    };
    ::nanosleep(&pause, nullptr);
}

}  // namespace

FileLock LockFileAt(SaveFileSystem& fs, const std::string& path, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    FileLock lock;
    for (;;) {
        // Non-blocking, so a pipe put at the path cannot hang the save.
        const int fd = fs.OpenExisting(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            lock.error = errno;
            // Only a missing file counts as Missing; any other open failure, such as EACCES, or
            // ENXIO from a FIFO with no reader, is Unsupported.
            lock.status = errno == ENOENT ? LockStatus::Missing : LockStatus::Unsupported;
            return lock;
        }
        if (fs.TryLock(fd) != 0) {
            const int error = errno;
            fs.Close(fd);
            // EAGAIN and EACCES mean another descriptor holds a conflicting lock; only those are
            // waited for.
            if (error != EAGAIN && error != EACCES) {
                // ENOLCK, EINVAL, EOPNOTSUPP: the share keeps no locks.
                lock.status = LockStatus::Unsupported;
                lock.error = error;
                return lock;
            }
            // The deadline is checked only after a failed try, so a zero wait still makes one
            // attempt.
            if (std::chrono::steady_clock::now() >= deadline) {
                lock.status = LockStatus::TimedOut;
                lock.error = error;
                return lock;
            }
            Pause();
            continue;
        }
        struct stat locked {};
        struct stat current {};
        // Compares the locked descriptor with what the path names now; a failing stat also leads
        // to another try, and a file removed meanwhile then ends as Missing at the next open.
        if (fs.Fstat(fd, locked) == 0 && fs.Stat(path, current) == 0 && SameFile(locked, current)) {
            lock.status = LockStatus::Held;
            lock.fd = fd;
            return lock;
        }
        // The file was replaced while we waited for its lock: lock the new one.
        fs.Close(fd);
    }
}

void ReleaseFileLock(SaveFileSystem& fs, FileLock& lock) {
    if (lock.fd >= 0) {
        fs.Close(lock.fd);
    }
    // Resets even when nothing was held, so held() is false afterwards; `error` is left as it was.
    lock.fd = -1;
    lock.status = LockStatus::Missing;
}

}  // namespace marvend
