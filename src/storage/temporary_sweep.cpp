// SPDX-License-Identifier: MIT
#include "storage/temporary_sweep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace marvend {
namespace {

// Finds and deletes stale leftovers of safe saves that sit next to a target file. The target path
// is split into a directory and a base name. The directory is opened once, and that one descriptor
// backs the listing and anchors each fstatat and unlinkat, so every entry is checked and removed
// relative to the same directory. IsTemporaryNameOf decides which entries count, and nothing is
// reported to the caller.
constexpr std::time_t kOldAfterSeconds = 60 * 60;
constexpr std::size_t kSuffixLength = 8;
constexpr std::string_view kExtension = ".tmp";

bool IsSuffixCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsTemporaryNameOf(const std::string& name, const std::string& baseName) {
    // "." NAME "." eight of [0-9a-z] ".tmp"
    const std::size_t expected = 1 + baseName.size() + 1 + kSuffixLength + kExtension.size();
    // The exact length check comes first, which keeps every later index in range: for baseName
    // "plan" the name must be 1+4+1+8+4 = 18 characters long, as in ".plan.a1b2c3d4.tmp".
    if (name.size() != expected || name[0] != '.' ||
        name.compare(1, baseName.size(), baseName) != 0 || name[1 + baseName.size()] != '.' ||
        name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
        return false;
    }
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        if (!IsSuffixCharacter(name[2 + baseName.size() + i])) {
            return false;
        }
    }
    return true;
}

void SweepOldTemporaries(const std::string& target, std::time_t now) {
    const auto slash = target.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
    const std::string baseName = slash == std::string::npos ? target : target.substr(slash + 1);
    const int dirFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return;
    }
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(dirFd), &::closedir);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (!IsTemporaryNameOf(name, baseName)) {
            continue;
        }
        struct stat info {};
        // AT_SYMLINK_NOFOLLOW together with S_ISREG means a matching symlink is neither followed
        // nor removed. The age must exceed 3600 seconds, so a file exactly an hour old stays.
        // Failures of fstatat or unlinkat are ignored.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && now - info.st_mtim.tv_sec > kOldAfterSeconds) {
            ::unlinkat(dirFd, name.c_str(), 0);
        }
    }
}

void SweepOldTemporaries(const std::string& target) {
    SweepOldTemporaries(target, std::time(nullptr));
}

}  // namespace marvend
