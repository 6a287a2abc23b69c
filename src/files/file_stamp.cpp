// SPDX-License-Identifier: MIT
#include "files/file_stamp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <limits>

namespace marvend {

// An empty path returns none without calling stat. Any stat failure gives none, not only a missing
// file.
std::optional<GroupFileStamp> StampOfPath(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return StampOf(info);
}

std::optional<GroupFileStamp> ExpectedStamp(const std::string& path, const std::string& openFile,
                                            const std::optional<GroupFileStamp>& remembered) {
    // The empty check keeps an empty `path` from matching an empty `openFile`. With no open file,
    // a save to "" would otherwise take the remembered stamp instead of looking at the disk.
    if (!openFile.empty() && path == openFile) {
        return remembered;
    }
    return StampOfPath(path);
}

std::optional<GroupFileStamp> KeptVersionStamp(const std::optional<GroupFileStamp>& kept,
                                               const std::optional<GroupFileStamp>& now) {
    // Only the time and the size are compared, not the device or inode. When either stamp is
    // absent, `kept` is returned as it is, possibly none.
    if (kept && now && now->modifiedSeconds == kept->modifiedSeconds &&
        now->modifiedNanoseconds == kept->modifiedNanoseconds && now->size == kept->size) {
        return now;
    }
    return kept;
}

CalendarTime CalendarTimeOf(const GroupFileStamp& stamp) {
    // The nanoseconds are dropped. A negative time, or one above what CalendarTime holds, gives
    // kInvalidTime instead of a wrapped value.
    if (stamp.modifiedSeconds < 0 ||
        stamp.modifiedSeconds > std::numeric_limits<CalendarTime>::max()) {
        return kInvalidTime;
    }
    return static_cast<CalendarTime>(stamp.modifiedSeconds);
}

std::int64_t FileSystemNowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool StampIsUnproven(const GroupFileStamp& stamp, std::int64_t momentNanoseconds) {
    // Seconds far outside the clock's range prove nothing either way; they are kept unproven.
    if (stamp.modifiedSeconds > INT64_MAX / 1'000'000'000 - 1 ||
        stamp.modifiedSeconds < INT64_MIN / 1'000'000'000 + 1) {
        return true;
    }
    // The bound check above keeps this multiplication from overflowing. Worked example: for a read
    // that began at 100.0 s, the limit is 98.0 s. A file modified at 98.5 s is unproven, and one
    // modified at 97.9 s is proven.
    const std::int64_t modified = stamp.modifiedSeconds * 1'000'000'000 + stamp.modifiedNanoseconds;
    return modified > momentNanoseconds - kStampGranularityNanoseconds;
}

namespace {

// Only CannotRead also sets `error`; every other status leaves it at its default.
ScheduleReadResult Failed(ScheduleReadStatus status, std::string message) {
    ScheduleReadResult result;
    result.status = status;
    if (status == ScheduleReadStatus::CannotRead) {
        result.error = ReadError::CannotRead;
    }
    result.message = std::move(message);
    return result;
}

}  // namespace

StampedScheduleRead ReadStampedSchedule(const std::string& path, ScheduleKind expected,
                                        HeaderRule rule) {
    StampedScheduleRead read;
    // Taken before the file is opened: a replacement stamped after this moment can only look like
    // the file read when the stamp is unproven.
    const std::int64_t readStart = FileSystemNowNanoseconds();
    // Non-blocking, so a pipe at the path cannot hang the program before it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.result = Failed(ScheduleReadStatus::CannotOpen,
                             "Cannot open " + path + ": " + std::strerror(errno));
        return read;
    }
    struct stat info {};
    // Only a regular file is a schedule: a directory, a pipe or a device such as /dev/zero is not.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : (S_ISREG(info.st_mode) ? errno : EINVAL);
        ::close(fd);
        read.result = Failed(ScheduleReadStatus::CannotOpen,
                             "Cannot open " + path + ": " + std::strerror(error));
        return read;
    }
    // Taken from the open descriptor, not the path, so a replacement made after the open cannot
    // lend its stamp to these bytes.
    read.stamp = StampOf(info);

    std::string bytes;
    // The file grows `bytes` in 64 KiB chunks until read returns zero at end of file.
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried and is not counted as a failure.
            if (errno == EINTR) {
                continue;
            }
            // errno is saved first because close may change it.
            const int error = errno;
            ::close(fd);
            read.result = Failed(ScheduleReadStatus::CannotRead,
                                 "Cannot read " + path + ": " + std::strerror(error));
            return read;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    // The hash covers exactly the bytes handed to the parser, and it is set even when parsing then
    // fails.
    read.hash = HashOf(bytes);
    // The stamp was set above once fstat accepted a regular file, so it is present here.
    read.unproven = StampIsUnproven(*read.stamp, readStart);
    // Parsing starts only after the whole file is read and the descriptor is closed. A parse
    // failure still returns the stamp and the hash.
    read.result = ReadScheduleBytes(bytes, expected, rule);
    return read;
}

}  // namespace marvend
