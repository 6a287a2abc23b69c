// SPDX-License-Identifier: MIT
#include "files/private_file_commands.h"

#include <utility>

#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/save_over_changes.h"
#include "files/stamped_save.h"
#include "model/display_line.h"
#include "storage/schedule_file.h"

namespace marvend {

PrivateFileCommands::PrivateFileCommands(MainWindowState& state, UiHost& host)
    : state_(state), host_(host), fileSystem_(ownFileSystem_) {}

PrivateFileCommands::PrivateFileCommands(MainWindowState& state, UiHost& host,
                                         SaveFileSystem& fileSystem)
    : state_(state), host_(host), fileSystem_(fileSystem) {}

bool PrivateFileCommands::MayReplaceSchedule() {
    // The question is asked only when there are unsaved changes.
    return !state_.privateModified || ConfirmDiscard(host_, DiscardQuestion::PrivateOpen);
}

void PrivateFileCommands::Open() {
    if (!MayReplaceSchedule()) {
        return;
    }
    const std::optional<std::string> path = host_.RunFileDialog(OpenPrivateDialog());
    if (!path) {
        return;
    }
    OpenPrivateFile(*path);
}

bool PrivateFileCommands::Close() {
    // Answering No returns before anything is cleared.
    if (state_.privateModified && !ConfirmDiscard(host_, DiscardQuestion::PrivateClose)) {
        return false;
    }
    state_.privateList.ClearItems();
    state_.privateListBox.ResetContent();
    state_.privateFile.clear();
    // The stamp goes with the file name: a schedule with no file has no version to compare
    // against.
    state_.privateFileStamp.reset();
    state_.privateModified = false;
    host_.ListBoxChanged(ListBoxId::Private);
    host_.StateChanged();
    return true;
}

void PrivateFileCommands::Save() {
    if (state_.privateFile.empty()) {
        SaveAs();
        return;
    }
    // A copy: a successful save assigns privateFile from the path it was given.
    SavePrivateFile(std::string(state_.privateFile));
}

void PrivateFileCommands::SaveAs() {
    const std::optional<std::string> path = host_.RunFileDialog(SavePrivateDialog());
    if (!path) {
        return;
    }
    SavePrivateFile(*path);
}

bool PrivateFileCommands::OpenPrivateFile(const std::string& path) {
    StampedScheduleRead read =
        ReadStampedSchedule(path, ScheduleKind::PrivateKind, HeaderRule::Open);
    // Returning here before touching state leaves the old list, file name, stamp and modified flag
    // as they were.
    if (!read.result.ok()) {
        ShowFileError(host_, OpenFailureText(read.result.status, ScheduleKind::PrivateKind));
        return false;
    }
    // The new list is whole; only now does it take the place of the old one.
    state_.privateList = std::move(read.result.file.list);
    ShowPrivateList();
    state_.privateFile = path;
    // This stamp feeds ExpectedStamp on the next SavePrivateFile to that path.
    state_.privateFileStamp = read.stamp;
    state_.privateModified = false;
    host_.StateChanged();
    return true;
}

void PrivateFileCommands::PutBack(MarvendEventList list, const std::string& path,
                                  const std::optional<FileStamp>& stamp) {
    state_.privateList = std::move(list);
    ShowPrivateList();
    state_.privateFile = path;
    // An untitled schedule (empty path) looks at no file; otherwise the file's present stamp is
    // taken together with the kept one.
    state_.privateFileStamp =
        KeptVersionStamp(stamp, path.empty() ? std::nullopt : StampOfPath(path));
    // Marked modified so the put-back changes are saved or asked about like any others.
    state_.privateModified = true;
    host_.StateChanged();
}

bool PrivateFileCommands::SavePrivateFile(const std::string& path) {
    SaveGuard guard;
    // The guard holds the version the file is expected to have; on Yes, SaveOverChanges replaces
    // it with the version found.
    guard.expected = ExpectedStamp(path, state_.privateFile, state_.privateFileStamp);
    const std::optional<StampedSave> outcome = SaveOverChanges(
        host_, path, guard,
        [&]() -> std::optional<StampedSave> {
            // Captured by reference, so every retry writes the current list against the current
            // guard; a private schedule has no password.
            return SaveScheduleWithStamp(path, ScheduleKind::PrivateKind, state_.privateList, {},
                                         fileSystem_, &guard);
        },
        [&] { OpenPrivateFile(path); });
    if (!outcome) {
        // No, Cancel or a failed attempt: the schedule stays modified, under its old name and
        // stamp.
        return false;
    }
    const StampedSave& saved = *outcome;
    switch (saved.result.status) {
        // These show the cannot-save message with the save's detail; WriteFailed goes through
        // ReportFailedCommand instead.
        case SaveStatus::CannotCreate:
        case SaveStatus::Locked:
        case SaveStatus::Changed:
            ShowFileError(host_, kCannotSavePrivateFile, saved.result.message);
            return false;
        case SaveStatus::WriteFailed:
            ReportFailedCommand(host_, saved.result.message);
            return false;
        case SaveStatus::Saved:
            break;
    }
    state_.privateFile = path;
    // The stamp of exactly what was written, so the next save can tell whether another workstation
    // saved since.
    state_.privateFileStamp = saved.stamp;
    state_.privateModified = false;
    host_.StateChanged();
    return true;
}

void PrivateFileCommands::OpenRememberedPrivateFile(std::string_view rememberedValue) {
    // Only an exact match is skipped; "(NONE)" or an empty value is opened and fails with its
    // usual message.
    if (rememberedValue == kNoRememberedFile) {
        return;
    }
    OpenPrivateFile(std::string(rememberedValue));
}

void PrivateFileCommands::ShowPrivateList() {
    // Emptied first so no line of the old list stays in the box.
    state_.privateListBox.ResetContent();
    FillListBox(state_.privateList, state_.privateListBox, state_.use24Hour);
    host_.ListBoxChanged(ListBoxId::Private);
}

}  // namespace marvend
