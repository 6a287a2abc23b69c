// SPDX-License-Identifier: MIT
#include <optional>
#include <string>
#include <utility>

#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/group_file_commands.h"
#include "files/group_file_look.h"
#include "model/display_line.h"
#include "storage/schedule_file.h"

namespace marvend {

void GroupFileCommands::RefreshGroupFile() {
    // A supervisor's unsaved changes are never replaced by the file's contents. While a group
    // command waits in a question or dialog the schedule is left as that command found it.
    if (state_.supervisor || commandDepth_ > 0) {
        return;
    }
    // A remembered file that was missing at start is tried until it opens.
    if (!state_.groupMode) {
        RetryAwaitedGroupFile();
        return;
    }
    // A group schedule begun by adding an item has no file to read yet.
    if (state_.groupFile.empty()) {
        return;
    }
    // Every call on the file runs on the worker: a share that hangs costs this refresh the
    // worker's limit once, and later refreshes nothing until the stuck call returns.
    const std::string path = state_.groupFile;
    if (state_.groupModified) {
        // Unsaved changes are never replaced: the file is only looked at, the user is told when
        // the share holds a newer one, and the next save asks whether to overwrite it.
        FileCallResult<std::optional<GroupFileStamp>> look =
            worker_.Run<std::optional<GroupFileStamp>>(path, [path] { return StampOfPath(path); });
        if (!StillAsRefreshFound(path, true)) {
            return;
        }
        if (!look.ok() || !*look.value) {
            ReportRefreshOutage(kCannotOpenGroupFileForRefresh, {});
            return;
        }
        EndRefreshOutage();
        if (**look.value != state_.groupFileStamp && !state_.groupFileNewer) {
            state_.groupFileNewer = true;
            host_.StateChanged();
        }
        return;
    }
    FileCallResult<GroupFileLook> call = worker_.Run<GroupFileLook>(
        path, [path, known = state_.groupFileStamp, unproven = state_.groupFileUnprovenHash] {
            return LookAtGroupFile(path, known, unproven);
        });
    if (!StillAsRefreshFound(path, false)) {
        return;
    }
    if (!call.ok() || call.value->outcome == GroupFileLook::Outcome::Missing) {
        // The file or its share is gone: keep the items in memory and look again next time.
        ReportRefreshOutage(kCannotOpenGroupFileForRefresh, {});
        return;
    }
    GroupFileLook& look = *call.value;
    if (look.outcome == GroupFileLook::Outcome::Unchanged) {
        EndRefreshOutage();
        if (look.read.stamp) {
            RememberContent(look.stillUnproven, look.read.hash);
        }
        return;
    }
    StampedScheduleRead& read = look.read;
    switch (read.result.status) {
        case ScheduleReadStatus::Ok:
            break;
        case ScheduleReadStatus::NotValid:
            // No longer a group file: group mode ends. There are no unsaved changes to ask about
            // (they are never replaced), and the clock waits for nobody.
            EndGroupMode();
            ShowFileNotice(host_, kErrorRefreshingGroupFile);
            return;
        case ScheduleReadStatus::CannotOpen:
            ReportRefreshOutage(kCannotOpenGroupFileForRefresh, read.result.message);
            return;
        default:
            // Caught half-written by another program, or the share failed mid-read: the list in
            // memory stays, and the stamp is not taken, so the next refresh minute reads again.
            ReportRefreshOutage(kErrorReadingFile, read.result.message);
            return;
    }
    EndRefreshOutage();
    state_.groupList = std::move(read.result.file.list);
    state_.groupPassword = std::move(read.result.file.password);
    // The stamp is that of exactly the file read, even if another workstation replaced it since.
    RememberStamp(*read.stamp);
    RememberContent(read.unproven, read.hash);
    state_.groupFileNewer = false;
    if (state_.displayGroup && state_.groupListBox) {
        state_.groupListBox->ResetContent();
        FillListBox(state_.groupList, *state_.groupListBox, state_.use24Hour);
        host_.ListBoxChanged(ListBoxId::Group);
    }
    host_.StateChanged();
}

bool GroupFileCommands::StillAsRefreshFound(const std::string& path, bool modified) const {
    return state_.groupMode && state_.groupFile == path && state_.groupModified == modified &&
           !state_.supervisor && commandDepth_ == 0;
}

void GroupFileCommands::RetryAwaitedGroupFile() {
    if (state_.groupFileAwaited.empty()) {
        return;
    }
    // Quietly: the user was told at start, and the status bar says the file is awaited.
    const std::string path = state_.groupFileAwaited;
    if (ReadGroupFileInto(path) == ScheduleReadStatus::Ok) {
        state_.groupFileAwaited.clear();
        host_.StateChanged();
    }
}

void GroupFileCommands::ReportRefreshOutage(std::string_view text, std::string_view reason) {
    // Once per outage, not every refresh minute.
    if (state_.groupRefreshOutageReported) {
        return;
    }
    state_.groupRefreshOutageReported = true;
    ShowFileNotice(host_, text, reason);
}

void GroupFileCommands::EndRefreshOutage() {
    state_.groupRefreshOutageReported = false;
}

}  // namespace marvend
