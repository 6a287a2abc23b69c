// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "engine/launcher.h"
#include "model/calendar_time.h"

namespace marvend {

/// The log file's name inside the configuration directory.
inline constexpr std::string_view kLogFileName = "MARVEND.LOG";

/// `directory` joined with MARVEND.LOG; a directory already ending in '/' gets no second one.
std::string LogPathIn(std::string_view directory);

/// The bytes one logged launch appends: the tick's time as "%m/%d %H:%M ", the command text and
/// CR LF; then, when `result` is a failure, LaunchErrorText(result) and CR LF.
std::string LogLines(CalendarTime now, std::string_view commandText, LaunchResult result);

/// The bytes of a note of the program's own in the log: the tick's time as "%m/%d %H:%M ", the
/// note and CR LF.
std::string LogNoteLine(CalendarTime now, std::string_view note);

/// Whether the lines went into the file, and if not, why.
struct LogWriteResult {
    bool ok = false;
    std::string reason;  ///< the system's reason for the failure; empty on success
};

/// Appends LogLines to the file at `logPath`, creating it (and its missing directories) when
/// needed. The file is opened and closed around this one write.
LogWriteResult AppendToLog(const std::string& logPath, CalendarTime now,
                           std::string_view commandText, LaunchResult result);

/// Appends LogNoteLine to the file at `logPath` in the same way.
LogWriteResult AppendLogNote(const std::string& logPath, CalendarTime now, std::string_view note);

}  // namespace marvend
