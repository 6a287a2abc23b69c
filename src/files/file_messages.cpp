// SPDX-License-Identifier: MIT
#include "files/file_messages.h"

#include <string>

namespace marvend {

void ShowFileError(UiHost& host, std::string_view text) {
    host.ShowMessage(kFileErrorCaption, text, MessageIcon::None);
}

void ShowFileNotice(UiHost& host, std::string_view text) {
    host.ShowNotice(kFileErrorCaption, text, MessageIcon::None);
}

namespace {

// Adds the reason below the text after one blank line, or returns the text alone when the reason
// is empty; "Cannot save group file" with "Permission denied" becomes "Cannot save group
// file\n\nPermission denied".
std::string WithReason(std::string_view text, std::string_view reason) {
    return reason.empty() ? std::string(text) : std::string(text) + "\n\n" + std::string(reason);
}

}  // namespace

// The reason goes into the same message body, so the caption and the absence of an icon stay as in
// the one-argument form.
void ShowFileError(UiHost& host, std::string_view text, std::string_view reason) {
    ShowFileError(host, WithReason(text, reason));
}

void ShowFileNotice(UiHost& host, std::string_view text, std::string_view reason) {
    ShowFileNotice(host, WithReason(text, reason));
}

std::string ChangedFileQuestion(std::string_view file) {
    // The answers are spelled out: No drops this copy's changes, which a reader of "Overwrite it?"
    // alone takes for "do not save".
    return std::string(file) +
           " was changed by another workstation since you opened it.\n\n"
           "Yes: overwrite it with your copy.\n"
           "No: open the other workstation's version; your changes are dropped.\n"
           "Cancel: keep your changes unsaved.";
}

YesNoCancel AskAboutChangedFile(UiHost& host, std::string_view file) {
    // The caption is the literal "Marvend", unlike ReportFailedCommand, which asks the host for
    // the application's name.
    return host.AskYesNoCancel("Marvend", ChangedFileQuestion(file));
}

void ReportFailedCommand(UiHost& host, std::string_view detail) {
    host.ShowMessage(host.ApplicationName(), detail, MessageIcon::Stop);
}

std::string_view OpenFailureText(ScheduleReadStatus status, ScheduleKind kind) {
    // Any kind other than GroupKind gets the private-file wording.
    const bool group = kind == ScheduleKind::GroupKind;
    switch (status) {
        case ScheduleReadStatus::Ok:
            return {};
        case ScheduleReadStatus::CannotOpen:
            return group ? kCannotOpenGroupFile : kCannotOpenPrivateFile;
        case ScheduleReadStatus::CannotRead:
        // These three stages of a failed read share one message, so the user is not told which
        // part of the file broke.
        case ScheduleReadStatus::HeaderUnreadable:
        case ScheduleReadStatus::ListUnreadable:
            return kErrorReadingFile;
        case ScheduleReadStatus::NotValid:
            return group ? kNotValidGroupFile : kNotValidPrivateFile;
        case ScheduleReadStatus::TooNew:
            return kNeedNewerVersion;
    }
    // Reached only when `status` holds a value outside the listed enumerators; it then falls back
    // to the generic read error.
    return kErrorReadingFile;
}

}  // namespace marvend
