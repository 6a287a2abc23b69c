#include "files/group_file_commands.h"

#include <optional>
#include <utility>

#include "app/group_display.h"
#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/private_file_commands.h"
#include "files/stamped_save.h"
#include "storage/schedule_file.h"

namespace marvend {

GroupFileCommands::GroupFileCommands(MainWindowState& state, UiHost& host)
    : state_(state), host_(host), fileSystem_(ownFileSystem_) {}

GroupFileCommands::GroupFileCommands(MainWindowState& state, UiHost& host,
                                     SaveFileSystem& fileSystem)
    : state_(state), host_(host), fileSystem_(fileSystem) {}

// Marks a group command as running while its questions and dialogs are open, whose message loops
// go on ticking.
class GroupFileCommands::CommandScope {
  public:
    explicit CommandScope(int& depth) : depth_(depth) { ++depth_; }
    ~CommandScope() { --depth_; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

  private:
    int& depth_;
};

void GroupFileCommands::OpenGroup() {
    const CommandScope running(commandDepth_);
    if (state_.groupModified && !ConfirmDiscard(host_, DiscardQuestion::GroupOpen)) {
        return;
    }
    // Supervisor mode ends before the dialog, so also when the dialog is then cancelled.
    state_.supervisor = false;
    host_.StateChanged();
    const std::optional<std::string> path = host_.RunFileDialog(OpenGroupDialog());
    if (!path) {
        return;
    }
    OpenGroupFile(*path);
}

bool GroupFileCommands::CloseGroup() {
    const CommandScope running(commandDepth_);
    if (state_.groupModified && !ConfirmDiscard(host_, DiscardQuestion::GroupClose)) {
        return false;
    }
    state_.supervisor = false;
    if (state_.groupMode) {
        state_.groupList.ClearItems();
    }
    if (state_.displayGroup) {
        ToggleGroupDisplay(state_, host_);
    }
    state_.groupMode = false;
    state_.displayGroup = false;
    state_.groupFile.clear();
    state_.groupPassword.clear();
    state_.groupModified = false;
    state_.groupFileStamp.reset();
    state_.groupFileTime = kInvalidTime;
    state_.groupFileMissingReported = false;
    host_.StateChanged();
    return true;
}

void GroupFileCommands::SaveGroup() {
    state_.supervisor = false;
    host_.StateChanged();
    if (state_.groupFile.empty()) {
        SaveGroupAs();
        return;
    }
    SaveGroupFile(std::string(state_.groupFile));
}

void GroupFileCommands::SaveGroupAs() {
    const CommandScope running(commandDepth_);
    state_.supervisor = false;
    host_.StateChanged();
    const std::optional<std::string> path = host_.RunFileDialog(SaveGroupDialog());
    if (!path) {
        return;
    }
    SaveGroupFile(*path);
}

bool GroupFileCommands::OpenGroupFile(const std::string& path) {
    StampedScheduleRead read = ReadStampedSchedule(path, ScheduleKind::GroupKind, HeaderRule::Open);
    if (!read.result.ok()) {
        ShowFileError(host_, OpenFailureText(read.result.status, ScheduleKind::GroupKind));
        return false;
    }
    // The whole file has been read; only now does it replace the group schedule.
    state_.groupList = std::move(read.result.file.list);
    state_.groupPassword = std::move(read.result.file.password);
    // A shown group list box is made anew for the new file's lines.
    if (state_.displayGroup) {
        HideGroupList(state_, host_);
    }
    ToggleGroupDisplay(state_, host_);
    state_.groupFile = path;
    RememberStamp(*read.stamp);
    state_.groupFileMissingReported = false;
    state_.groupMode = true;
    state_.groupModified = false;
    host_.StateChanged();
    return true;
}

bool GroupFileCommands::SaveGroupFile(const std::string& path) {
    const StampedSave saved = SaveScheduleWithStamp(path, ScheduleKind::GroupKind, state_.groupList,
                                                    state_.groupPassword, fileSystem_);
    switch (saved.result.status) {
        case SaveStatus::CannotCreate:
            ShowFileError(host_, kCannotSaveGroupFile);
            return false;
        case SaveStatus::WriteFailed:
            ReportFailedCommand(host_, saved.result.message);
            return false;
        case SaveStatus::Saved:
            break;
    }
    state_.groupFile = path;
    if (saved.stamp) {
        RememberStamp(*saved.stamp);
    } else {
        state_.groupFileStamp.reset();
        state_.groupFileTime = kInvalidTime;
    }
    state_.groupFileMissingReported = false;
    state_.groupModified = false;
    host_.StateChanged();
    return true;
}

void GroupFileCommands::OpenRememberedGroupFile(std::string_view rememberedValue) {
    if (rememberedValue == kNoRememberedFile) {
        return;
    }
    OpenGroupFile(std::string(rememberedValue));
}

void GroupFileCommands::RememberStamp(const GroupFileStamp& stamp) {
    state_.groupFileStamp = stamp;
    state_.groupFileTime = CalendarTimeOf(stamp);
}

}  // namespace marvend
