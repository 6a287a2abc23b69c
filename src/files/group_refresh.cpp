#include <optional>
#include <utility>

#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/group_file_commands.h"
#include "files/group_file_look.h"
#include "model/display_line.h"
#include "storage/schedule_file.h"

namespace marvend {

void GroupFileCommands::RefreshGroupFile() {
    // A supervisor's unsaved changes are never replaced by the file's contents.
    if (state_.supervisor) {
        return;
    }
    // A group schedule begun by adding an item has no file to read yet. While a group command
    // waits in a question or dialog the schedule is left as that command found it.
    if (state_.groupFile.empty() || commandDepth_ > 0) {
        return;
    }
    // Every call on the file runs on the worker: a share that hangs costs this refresh the
    // worker's limit once, and later refreshes nothing until the stuck call returns.
    const std::string path = state_.groupFile;
    FileCallResult<GroupFileLook> call = worker_.Run<GroupFileLook>(
        path, [path, known = state_.groupFileStamp, unproven = state_.groupFileUnprovenHash] {
            return LookAtGroupFile(path, known, unproven);
        });
    if (!call.ok() || call.value->outcome == GroupFileLook::Outcome::Missing) {
        ReportRefreshOutage();
        return;
    }
    GroupFileLook& look = *call.value;
    if (look.outcome == GroupFileLook::Outcome::Unchanged) {
        state_.groupFileMissingReported = false;
        if (look.read.stamp) {
            RememberContent(look.stillUnproven, look.read.hash);
        }
        return;
    }
    StampedScheduleRead& read = look.read;
    state_.groupFileMissingReported = false;
    // Remembered before anything is used, so a read that fails is not tried again until the file
    // changes again. Another workstation may have replaced the file between the look and the
    // read; what was read is what counts.
    if (read.stamp) {
        RememberStamp(*read.stamp);
        RememberContent(read.unproven, read.hash);
    }
    if (read.result.status == ScheduleReadStatus::CannotOpen) {
        ReportRefreshOutage();
        return;
    }
    if (!read.result.ok()) {
        // Nothing in memory was touched by the failed read: answering No to CloseGroup's question
        // keeps group mode with its items and password as they were.
        CloseGroup();
        ShowFileNotice(host_, kErrorRefreshingGroupFile);
        return;
    }
    state_.groupList = std::move(read.result.file.list);
    state_.groupPassword = std::move(read.result.file.password);
    if (state_.displayGroup && state_.groupListBox) {
        state_.groupListBox->ResetContent();
        FillListBox(state_.groupList, *state_.groupListBox, state_.use24Hour);
        host_.ListBoxChanged(ListBoxId::Group);
    }
}

void GroupFileCommands::ReportRefreshOutage() {
    // Said once, not every refresh minute.
    if (!state_.groupFileMissingReported) {
        state_.groupFileMissingReported = true;
        ShowFileNotice(host_, kCannotOpenGroupFileForRefresh);
    }
}

}  // namespace marvend
