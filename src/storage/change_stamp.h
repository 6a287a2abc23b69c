// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <cstdint>

namespace marvend {

/// What tells that a file was changed: the modification time to the nanosecond, the size and the
/// file's identity (a safe save replaces the file, so a new save is a new identity even within
/// the same second).
struct FileStamp {
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = -1;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

/// The change stamp of a file from its status.
inline FileStamp StampOf(const struct stat& info) {
    FileStamp stamp;
    stamp.modifiedSeconds = info.st_mtim.tv_sec;
    stamp.modifiedNanoseconds = info.st_mtim.tv_nsec;
    stamp.size = info.st_size;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    return stamp;
}

}  // namespace marvend
