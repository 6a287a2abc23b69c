// SPDX-License-Identifier: MIT
#include "platform/config_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace marvend {

namespace {

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

std::string HomeFromPasswordDatabase() {
    const passwd* entry = ::getpwuid(::getuid());
    // Gives an empty string when there is no entry or the home field is empty, so
    // ResolveConfigDirectory treats the value as unset.
    return entry != nullptr && IsSet(entry->pw_dir) ? std::string(entry->pw_dir) : std::string();
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string ResolveConfigDirectory(const char* marvendHome, const char* xdgConfigHome,
                                   const char* home) {
    // The first non-empty value wins. For example, with MARVEND_HOME unset and
    // XDG_CONFIG_HOME="/x", the result is "/x/marvend".
    if (IsSet(marvendHome)) {
        return marvendHome;
    }
    if (IsSet(xdgConfigHome)) {
        return std::string(xdgConfigHome) + "/marvend";
    }
    if (IsSet(home)) {
        return std::string(home) + "/.config/marvend";
    }
    return {};
}

std::string ConfigDirectory() {
    const char* home = std::getenv("HOME");
    std::string fallbackHome;
    if (!IsSet(home)) {
        fallbackHome = HomeFromPasswordDatabase();
        // fallbackHome outlives the call below, so `home` stays a valid pointer.
        home = fallbackHome.c_str();
    }
    return ResolveConfigDirectory(std::getenv("MARVEND_HOME"), std::getenv("XDG_CONFIG_HOME"),
                                  home);
}

bool EnsureDirectory(const std::string& directory, std::string* error) {
    if (directory.empty()) {
        if (error != nullptr) {
            *error = "no configuration directory (HOME is not set)";
        }
        return false;
    }
    int lastError = 0;
    // The search starts at index 1 so an absolute path does not produce an empty first part. For
    // "/a/b", mkdir runs on "/a" and then on "/a/b".
    for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
        const std::string part =
            slash == std::string::npos ? directory : directory.substr(0, slash);
        // EEXIST is ignored because existing parents are expected. Any other error is remembered,
        // and the last such error is the one kept.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            lastError = errno;
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // The final stat decides the result, because an existing non-directory also makes mkdir fail
    // with EEXIST.
    if (IsDirectory(directory)) {
        return true;
    }
    // When every mkdir reported only EEXIST yet the path is no directory, ENOTDIR is reported.
    if (error != nullptr) {
        *error = directory + ": " + std::strerror(lastError != 0 ? lastError : ENOTDIR);
    }
    return false;
}

}  // namespace marvend
