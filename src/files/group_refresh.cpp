#include <optional>
#include <utility>

#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/group_file_commands.h"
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
    const std::optional<GroupFileStamp> found = StampOfPath(state_.groupFile);
    if (!found) {
        // The file or its share is gone: say so once, not every refresh minute, and keep the
        // items in memory.
        if (!state_.groupFileMissingReported) {
            state_.groupFileMissingReported = true;
            ShowFileNotice(host_, kCannotOpenGroupFileForRefresh);
        }
        return;
    }
    state_.groupFileMissingReported = false;
    if (state_.groupFileStamp && *found == *state_.groupFileStamp) {
        return;
    }
    // Remembered before anything is read, so a read that fails is not tried again until the file
    // changes again.
    RememberStamp(*found);

    StampedScheduleRead read =
        ReadStampedSchedule(state_.groupFile, ScheduleKind::GroupKind, HeaderRule::Refresh);
    if (read.stamp) {
        // Another workstation may have replaced the file between the look and the read; what was
        // read is what counts.
        RememberStamp(*read.stamp);
    }
    if (read.result.status == ScheduleReadStatus::CannotOpen) {
        state_.groupFileMissingReported = true;
        ShowFileNotice(host_, kCannotOpenGroupFileForRefresh);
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

}  // namespace marvend
