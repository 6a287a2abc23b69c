// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "app/ui_host.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The caption of every file error message.
inline constexpr std::string_view kFileErrorCaption = "File error";

inline constexpr std::string_view kCannotOpenPrivateFile = "Cannot open private file";
inline constexpr std::string_view kCannotOpenGroupFile = "Cannot open group file";
inline constexpr std::string_view kErrorReadingFile = "Error reading file";
inline constexpr std::string_view kNotValidPrivateFile = "Not a valid private file";
inline constexpr std::string_view kNotValidGroupFile = "Not a valid group file";
inline constexpr std::string_view kNeedNewerVersion =
    "You need a newer version of Marvend to read this file";
inline constexpr std::string_view kCannotSavePrivateFile = "Cannot save private file";
inline constexpr std::string_view kCannotSaveGroupFile = "Cannot save group file";
inline constexpr std::string_view kCannotOpenGroupFileForRefresh =
    "Cannot open group file for refresh";
inline constexpr std::string_view kErrorRefreshingGroupFile =
    "Error refreshing group file - Exiting Group Mode";

/// A file error: caption "File error", one OK button, no icon.
void ShowFileError(UiHost& host, std::string_view text);
/// The same, as a modeless notice: what the group refresh raises from the clock tick.
void ShowFileNotice(UiHost& host, std::string_view text);
/// A notice with the system's account of it on the lines below the message.
void ShowFileNotice(UiHost& host, std::string_view text, std::string_view reason);

/// A file error with the system's account of it on the lines below the message.
void ShowFileError(UiHost& host, std::string_view text, std::string_view reason);

/// The question a save asks when the file changed since this copy read or wrote it.
std::string ChangedFileQuestion(std::string_view file);

/// Asks ChangedFileQuestion, captioned "Marvend": Yes overwrites the file with this copy, No
/// reads the file again (this copy's changes are discarded), Cancel leaves everything as it is.
YesNoCancel AskAboutChangedFile(UiHost& host, std::string_view file);

/// The generic report of a command that failed while writing: a stop icon and an OK button,
/// captioned with the application's name, with the system's account of what went wrong.
void ReportFailedCommand(UiHost& host, std::string_view detail);

/// The message an opening command shows when reading a file of kind `kind` stopped at `status`;
/// empty for Ok.
std::string_view OpenFailureText(ScheduleReadStatus status, ScheduleKind kind);

}  // namespace marvend
