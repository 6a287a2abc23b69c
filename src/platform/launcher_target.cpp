// SPDX-License-Identifier: MIT
#include "platform/launcher_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace marvend {

namespace {

constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool IsUrl(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2) {
        return false;  // one letter before a colon is a drive letter, not a scheme
    }
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return colon + 1 < text.size();
}

/// Permission checks by the effective user, as the kernel checks exec and open.
bool MayExecute(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}
bool MayRead(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0;
}

LaunchTarget Fail(LaunchResult code) {
    return {LaunchTarget::Kind::Fail, {}, code};
}

/// An existing path (or the reason it is not one) turned into a target.
LaunchTarget TargetForPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return Fail(errno == EACCES ? kLaunchAccessDenied : kLaunchFileNotFound);
    }
    if (S_ISREG(info.st_mode) && MayExecute(path)) {
        return {LaunchTarget::Kind::Run, path, 0};
    }
    if (!MayRead(path)) {
        return Fail(kLaunchAccessDenied);
    }
    return {LaunchTarget::Kind::Open, path, 0};
}

/// The directories of a PATH list in order; empty entries are dropped.
std::vector<std::string> SearchDirectories(const std::string& searchPath) {
    std::vector<std::string> dirs;
    std::size_t begin = 0;
    while (begin <= searchPath.size()) {
        std::size_t end = searchPath.find(':', begin);
        if (end == std::string::npos) {
            end = searchPath.size();
        }
        if (end > begin) {
            dirs.push_back(searchPath.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return dirs;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FindInSearchPath(const std::string& name, const std::string& searchPath) {
    for (const std::string& dir : SearchDirectories(searchPath)) {
        const std::string candidate = dir + "/" + name;
        if (IsRegularFile(candidate) && MayExecute(candidate)) {
            return candidate;
        }
    }
    return {};
}

std::string CurrentSearchPath() {
    const char* path = std::getenv("PATH");
    return path != nullptr ? std::string(path) : std::string(kDefaultSearchPath);
}

LaunchTarget FindLaunchTarget(const std::string& program, const std::string& workingDir,
                              const std::string& searchPath) {
    if (program.empty()) {
        return Fail(kLaunchFileNotFound);
    }
    if (IsUrl(program) && !Exists(program)) {
        return {LaunchTarget::Kind::Open, program, 0};
    }
    if (program.find('/') != std::string::npos) {
        if (program.front() != '/' && !workingDir.empty()) {
            return TargetForPath(workingDir + "/" + program);
        }
        return TargetForPath(program);
    }
    const std::string found = FindInSearchPath(program, searchPath);
    if (!found.empty()) {
        return {LaunchTarget::Kind::Run, found, 0};
    }
    if (!workingDir.empty()) {
        // A document named beside its working directory opens; a program there must be named
        // with its path, as the current directory is not a place programs are looked up.
        const std::string beside = workingDir + "/" + program;
        const LaunchTarget target = TargetForPath(beside);
        if (target.kind == LaunchTarget::Kind::Open) {
            return target;
        }
    }
    // Found in the list but not executable is a permission problem, as a shell reports it.
    for (const std::string& dir : SearchDirectories(searchPath)) {
        if (IsRegularFile(dir + "/" + program)) {
            return Fail(kLaunchAccessDenied);
        }
    }
    return Fail(kLaunchFileNotFound);
}

}  // namespace marvend
