// SPDX-License-Identifier: MIT
#include "engine/log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace marvend {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::string ErrnoText(int error) {
    return std::strerror(error);
}

/// Creates the missing directories above `path` (the configuration directory is made on the
/// first write), private to the user like the settings beside it.
void CreateParentDirectories(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string dir = path.substr(0, slash);
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
            return;  // the open below reports the reason
        }
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::string LogPathIn(std::string_view directory) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += kLogFileName;
    return path;
}

std::string LogLines(CalendarTime now, std::string_view commandText, LaunchResult result) {
    std::string lines = Format(now, "%m/%d %H:%M ");
    // The log is CR LF throughout: a bare line feed inside the text gets its carriage return.
    for (std::size_t i = 0; i < commandText.size(); ++i) {
        if (commandText[i] == '\n' && (i == 0 || commandText[i - 1] != '\r')) {
            lines += '\r';
        }
        lines += commandText[i];
    }
    lines += kLineEnd;
    if (!LaunchSucceeded(result)) {
        lines += LaunchErrorText(result);
        lines += kLineEnd;
    }
    return lines;
}

std::string LogNoteLine(CalendarTime now, std::string_view note) {
    return LogLines(now, note, kLaunchSucceeded);
}

namespace {

LogWriteResult AppendBytes(const std::string& logPath, std::string_view bytes) {
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(logPath.c_str(), kFlags, 0600);
    if (fd < 0 && errno == ENOENT) {
        CreateParentDirectories(logPath);
        fd = ::open(logPath.c_str(), kFlags, 0600);
    }
    if (fd < 0) {
        return {false, ErrnoText(errno)};
    }
    // One write call for the whole entry keeps lines of two programs appending at once apart.
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) {
        return {false, ErrnoText(writeError)};
    }
    if (!closed) {
        return {false, ErrnoText(errno)};
    }
    return {true, {}};
}

}  // namespace

LogWriteResult AppendToLog(const std::string& logPath, CalendarTime now,
                           std::string_view commandText, LaunchResult result) {
    return AppendBytes(logPath, LogLines(now, commandText, result));
}

LogWriteResult AppendLogNote(const std::string& logPath, CalendarTime now, std::string_view note) {
    return AppendBytes(logPath, LogNoteLine(now, note));
}

}  // namespace marvend
