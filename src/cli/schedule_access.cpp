// SPDX-License-Identifier: MIT
#include "cli/schedule_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/text_encoding.h"
#include "storage/safe_save.h"

namespace marvend {

namespace {

// The stamp comes from the open descriptor before reading, so it describes exactly the file whose
// bytes are returned, even if the path is replaced meanwhile. The whole file is read in 64 KiB
// chunks until end of file, with EINTR retried.
bool ReadBytes(const std::string& path, std::string& bytes, std::optional<FileStamp>& stamp,
               std::string& message) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        message = std::string("Cannot open file: ") + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // A directory can be opened read-only, so it is turned away here with its own message rather
    // than failing later on read.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        message = "Cannot open file: it is a directory";
        return false;
    }
    stamp = StampOf(info);
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(fd);
            message = "Error reading file";
            return false;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

}  // namespace

// Every kind other than GroupKind, UnknownKind included, gives "private".
const char* KindName(ScheduleKind kind) {
    return kind == ScheduleKind::GroupKind ? "group" : "private";
}

// The bytes are read once but parsed twice. A probe reads just the header to settle the kind, then
// ReadScheduleBytes parses the whole file from the start as that kind.
bool LoadSchedule(const std::string& path, ScheduleKind fallback, LoadedSchedule& loaded,
                  std::string& message) {
    std::string bytes;
    std::optional<FileStamp> stamp;
    if (!ReadBytes(path, bytes, stamp, message)) {
        return false;
    }
    // The kind needs the header before the header check can run.
    ObjectReader probe(bytes);
    std::string header;
    // A header that cannot be parsed gets the same generic text as an unreadable file.
    if (ReadHeader(probe, header) != ReadError::Ok) {
        message = "Error reading file";
        return false;
    }
    ScheduleKind kind = ScheduleKindOf(header);
    // The fallback from --as is used only when the header's mark names no kind. If the fallback is
    // unknown as well, loading stops and the user is told to give --as.
    if (kind == ScheduleKind::UnknownKind) {
        kind = fallback;
    }
    if (kind == ScheduleKind::UnknownKind) {
        message = "The header \"" + TextAsUtf8(header) +
                  "\" names neither a private nor a group file; give its kind with --as";
        return false;
    }
    ScheduleReadResult read = ReadScheduleBytes(bytes, kind);
    switch (read.status) {
        case ScheduleReadStatus::Ok:
            break;
        case ScheduleReadStatus::NotValid:
        case ScheduleReadStatus::TooNew:
            // For these two statuses the reader's own text is shown unchanged; every other failure
            // gets the generic text.
            message = read.message;  // the program's own refusal text
            return false;
        default:
            message = "Error reading file";
            return false;
    }
    // `loaded` is written only after every check has passed, so a failed load leaves the caller's
    // struct as it was.
    loaded.path = path;
    loaded.kind = kind;
    loaded.file = std::move(read.file);
    loaded.stamp = stamp;
    return true;
}

namespace {

// Only CannotCreate and Locked are wrapped: "Cannot save group file (reason)". Every other status
// shows the save's message as is.
std::string FailureText(const LoadedSchedule& schedule, const SaveResult& saved) {
    if (saved.status == SaveStatus::CannotCreate || saved.status == SaveStatus::Locked) {
        return std::string("Cannot save ") + KindName(schedule.kind) + " file (" + saved.message +
               ")";
    }
    return saved.message;
}

}  // namespace

bool SaveSchedule(const std::string& path, const LoadedSchedule& schedule, std::string& message) {
    const SaveResult saved =
        SaveScheduleFile(path, schedule.kind, schedule.file.list, schedule.file.password);
    if (saved.ok()) {
        return true;
    }
    message = FailureText(schedule, saved);
    return false;
}

SaveStatus SaveScheduleGuarded(const std::string& path, const LoadedSchedule& schedule,
                               const SaveGuard& guard, std::string& message) {
    SaveFileSystem fs;
    // Unlike SaveSchedule, this passes an explicit file system and the guard, so the save can
    // refuse with Changed when the file on disk is no longer the expected version.
    const SaveResult saved = SaveScheduleFile(path, schedule.kind, schedule.file.list,
                                              schedule.file.password, fs, &guard);
    // Changed is not a failure here: `message` is left untouched, and the caller tells the case
    // apart by the returned status.
    if (!saved.ok() && saved.status != SaveStatus::Changed) {
        message = FailureText(schedule, saved);
    }
    return saved.status;
}

void ReportFileError(const std::string& path, const std::string& message) {
    std::cerr << "marvend-cli: " << path << ": " << message << '\n';
}

bool Load(const FileArgument& file, LoadedSchedule& schedule) {
    std::string message;
    if (!LoadSchedule(file.path, file.fallbackKind, schedule, message)) {
        ReportFileError(file.path, message);
        return false;
    }
    return true;
}

}  // namespace marvend
