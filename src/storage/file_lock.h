// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>

#include "storage/safe_save.h"

namespace marvend {

enum class LockStatus {
    Held,         ///< the lock is held through `fd`
    Unsupported,  ///< the share keeps no locks, or the file cannot be opened for writing
    Missing,      ///< no file at the path: nothing to lock
    TimedOut,     ///< another program held the lock for the whole wait
};

/// A write lock on the file at a path, held until it is released.
struct FileLock {
    LockStatus status = LockStatus::Missing;
    int fd = -1;
    int error = 0;  ///< TimedOut / Unsupported: the system's reason

    bool held() const { return status == LockStatus::Held; }
};

/// Takes the write lock of the file that is at `path`, trying again every few milliseconds for
/// at most `wait`. A save replaces the file by another one, so a lock taken on a file that was
/// replaced meanwhile is let go and taken again on the file now at the path; a lock held is
/// therefore always the lock of the current file, and every program that locks before it
/// replaces the file waits for the holder.
FileLock LockFileAt(SaveFileSystem& fs, const std::string& path, std::chrono::milliseconds wait);

/// Lets the lock go (closing its descriptor); does nothing for a lock not held.
void ReleaseFileLock(SaveFileSystem& fs, FileLock& lock);

}  // namespace marvend
