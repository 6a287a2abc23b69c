// SPDX-License-Identifier: MIT
#include "cli/locked_change.h"

#include <sodium.h>
#include <time.h>

#include <chrono>
#include <string>

#include "storage/file_lock.h"

namespace marvend {
namespace {

constexpr std::chrono::milliseconds kLockWait{10000};

/// A short pause of random length, so that programs that met each other do not meet again.
void PauseBeforeTrying() {
    const long milliseconds = 5 + (sodium_init() >= 0 ? randombytes_uniform(45) : 20);
    const struct timespec pause { 0, milliseconds * 1000000L };
    ::nanosleep(&pause, nullptr);
}

}  // namespace

int ChangeSchedule(const FileArgument& file, const ScheduleChange& change) {
    SaveFileSystem fs;
    for (int attempt = 0; attempt < kChangeTries; ++attempt) {
        if (attempt > 0) {
            PauseBeforeTrying();
        }
        // Held from before the read until after the write: every program that locks the file
        // waits, so the version read is the version replaced.
        FileLock lock = LockFileAt(fs, file.path, kLockWait);
        if (lock.status == LockStatus::TimedOut) {
            ReleaseFileLock(fs, lock);
            ReportFileError(file.path,
                            "Another program holds the file's lock; nothing was changed");
            return kExitFileError;
        }
        LoadedSchedule schedule;
        if (!Load(file, schedule)) {
            ReleaseFileLock(fs, lock);
            return kExitFileError;
        }
        const int changed = change(schedule);
        if (changed != kExitOk) {
            ReleaseFileLock(fs, lock);
            return changed;
        }
        SaveGuard guard;
        guard.expected = schedule.stamp;
        guard.lockWait = kLockWait;
        guard.heldLock = lock.held() ? lock.fd : -1;
        std::string message;
        const SaveStatus saved = SaveScheduleGuarded(file.path, schedule, guard, message);
        ReleaseFileLock(fs, lock);
        if (saved == SaveStatus::Saved) {
            return kExitOk;
        }
        if (saved != SaveStatus::Changed) {
            ReportFileError(file.path, message);
            return kExitFileError;
        }
        // Another program replaced the file between the read and the write: read it again.
    }
    ReportFileError(file.path,
                    "The file kept being changed by other programs; nothing was changed "
                    "after " +
                        std::to_string(kChangeTries) + " tries");
    return kExitFileError;
}

}  // namespace marvend
