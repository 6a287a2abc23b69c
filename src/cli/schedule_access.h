// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "cli/cli_status.h"
#include "storage/change_stamp.h"
#include "storage/safe_save.h"
#include "storage/schedule_file.h"

namespace marvend {

/// A schedule file as the tool read it: its kind, as decided from the header (or by --as), and
/// everything the file holds.
struct LoadedSchedule {
    std::string path;
    ScheduleKind kind = ScheduleKind::UnknownKind;
    ScheduleFile file;
    /// The stamp of exactly the file that was read, taken from it while it was open.
    std::optional<FileStamp> stamp;
};

/// "private" or "group".
const char* KindName(ScheduleKind kind);

/// Reads a whole schedule file. Its kind comes from the header's mark; `fallback` (private, group
/// or unknown) decides only for a header whose mark names neither. The header is checked as
/// opening a file of that kind checks it, and fileVersion is set from it. On failure `message`
/// holds the text to show after the file's name: the desktop program's own text for a refused
/// header or an unreadable file.
bool LoadSchedule(const std::string& path, ScheduleKind fallback, LoadedSchedule& loaded,
                  std::string& message);

/// Writes the schedule back to `path` with the program's safe save (the old file is replaced
/// whole or not at all), in the current version and the schedule's kind, with its stored
/// password. On failure `message` holds the text to show after the file's name.
bool SaveSchedule(const std::string& path, const LoadedSchedule& schedule, std::string& message);

/// SaveSchedule with a guard: the file is replaced only while it is still the version expected.
/// The result's status tells a change (Changed) from a failure; `message` is set for a failure.
SaveStatus SaveScheduleGuarded(const std::string& path, const LoadedSchedule& schedule,
                               const SaveGuard& guard, std::string& message);

/// Prints "marvend-cli: FILE: message" on standard error.
void ReportFileError(const std::string& path, const std::string& message);

/// LoadSchedule for a command's file argument; a failure is reported on standard error.
bool Load(const FileArgument& file, LoadedSchedule& schedule);

}  // namespace marvend
