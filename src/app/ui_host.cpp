// SPDX-License-Identifier: MIT
#include "app/ui_host.h"

namespace marvend {
namespace {

// Builds the settings shared by the four schedule dialogs: default extension MVD, the schedule
// filter and no read-only box. An open dialog then accepts only an existing file, while a save
// dialog asks before replacing a file and refuses a read-only one. Each kind leaves the other
// kind's flags at their false defaults.
FileDialogRequest ScheduleDialog(FileDialogKind kind, std::string title) {
    FileDialogRequest request;
    request.kind = kind;
    request.title = std::move(title);
    request.defaultExtension = "MVD";
    request.filter = std::string(kScheduleFileFilter);
    request.hideReadOnly = true;
    if (kind == FileDialogKind::Open) {
        request.fileMustExist = true;
    } else {
        request.overwritePrompt = true;
        request.noReadOnlyReturn = true;
    }
    return request;
}

}  // namespace

FileDialogRequest OpenPrivateDialog() {
    return ScheduleDialog(FileDialogKind::Open, "Open File");
}

FileDialogRequest SavePrivateDialog() {
    return ScheduleDialog(FileDialogKind::Save, "Save File As");
}

FileDialogRequest OpenGroupDialog() {
    return ScheduleDialog(FileDialogKind::Open, "Open Group File");
}

FileDialogRequest SaveGroupDialog() {
    return ScheduleDialog(FileDialogKind::Save, "Save Group File As");
}

// Unlike the schedule open dialogs, this one leaves fileMustExist at false.
FileDialogRequest BrowseDialog() {
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = "Browse";
    request.defaultExtension = "exe";
    request.filter = "Executables|*.exe;*.com;*.pif;*.bat|All Files (*.*)|*.*||";
    request.hideReadOnly = true;
    // Programs here have no extension: the executables' patterns alone would show none.
    request.offerPrograms = true;
    return request;
}

std::string_view DiscardQuestionText(DiscardQuestion question) {
    switch (question) {
        case DiscardQuestion::PrivateClose:
            return "Private file modified.  Close anyway?";
        case DiscardQuestion::PrivateOpen:
            return "Private file modified.  Open new file anyway?";
        case DiscardQuestion::GroupClose:
            return "Group file modified.  Close anyway?";
        case DiscardQuestion::GroupOpen:
            return "Group file modified.  Open new file anyway?";
    }
    // Reached only for a value outside the four enumerators, such as a number cast into
    // DiscardQuestion; it gives an empty text.
    return {};
}

// Yes is the box's default answer, and a Yes lets the caller go on and drop the unsaved changes.
bool ConfirmDiscard(UiHost& host, DiscardQuestion question) {
    return host.AskYesNo("Marvend", DiscardQuestionText(question));
}

}  // namespace marvend
