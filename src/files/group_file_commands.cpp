// SPDX-License-Identifier: MIT
#include "files/group_file_commands.h"

#include <optional>
#include <utility>

#include "app/group_display.h"
#include "files/file_messages.h"
#include "files/file_stamp.h"
#include "files/private_file_commands.h"
#include "files/save_over_changes.h"
#include "files/stamped_save.h"
#include "storage/schedule_file.h"

namespace marvend {

GroupFileCommands::GroupFileCommands(MainWindowState& state, UiHost& host)
    : state_(state), host_(host), fileSystem_(std::make_shared<SaveFileSystem>()) {}

// The caller keeps a file system it passes in alive; the shared pointer does not own it.
GroupFileCommands::GroupFileCommands(MainWindowState& state, UiHost& host,
                                     SaveFileSystem& fileSystem)
    : state_(state), host_(host), fileSystem_(std::shared_ptr<SaveFileSystem>(), &fileSystem) {}

namespace {

/// What a save that got no answer from the share tells the user.
std::string UnansweredSaveText(FileCallStatus status, const std::string& path,
                               std::chrono::milliseconds limit) {
    if (status == FileCallStatus::Failed) {
        return "Cannot save " + path + ": out of memory. Your changes are kept.";
    }
    const long long whole = (limit.count() + 999) / 1000;
    const std::string seconds = std::to_string(whole) + (whole == 1 ? " second" : " seconds");
    if (status == FileCallStatus::Busy) {
        return "Cannot save " + path + ": its share has not answered an earlier call yet. " +
               "Your changes are kept; save again once the share answers.";
    }
    return "Cannot save " + path + ": its share did not answer within " + seconds +
           ", so the save may still finish there. Your changes are kept; save again once " +
           "the share answers.";
}

}  // namespace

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

bool GroupFileCommands::MayReplaceSchedule() {
    if (state_.groupModified && !ConfirmDiscard(host_, DiscardQuestion::GroupOpen)) {
        return false;
    }
    state_.supervisor = false;
    host_.StateChanged();
    return true;
}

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
    EndGroupMode();
    return true;
}

void GroupFileCommands::EndGroupMode() {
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
    state_.groupFileUnprovenHash.reset();
    state_.groupFileTime = kInvalidTime;
    state_.groupRefreshOutageReported = false;
    state_.groupFileNewer = false;
    state_.groupFileAwaited.clear();
    host_.StateChanged();
}

void GroupFileCommands::SaveGroup() {
    // A refresh minute while the save waits for the share leaves the schedule alone.
    const CommandScope running(commandDepth_);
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
    const ScheduleReadStatus status = ReadGroupFileInto(path);
    if (status != ScheduleReadStatus::Ok) {
        ShowFileError(host_, OpenFailureText(status, ScheduleKind::GroupKind));
        return false;
    }
    return true;
}

ScheduleReadStatus GroupFileCommands::ReadGroupFileInto(const std::string& path) {
    FileCallResult<StampedScheduleRead> call = worker_.Run<StampedScheduleRead>(path, [path] {
        return ReadStampedSchedule(path, ScheduleKind::GroupKind, HeaderRule::Open);
    });
    if (!call.ok()) {
        // The share did not answer: as good as a file that cannot be opened.
        return ScheduleReadStatus::CannotOpen;
    }
    StampedScheduleRead& read = *call.value;
    if (!read.result.ok()) {
        return read.result.status;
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
    RememberContent(read.unproven, read.hash);
    state_.groupRefreshOutageReported = false;
    state_.groupFileNewer = false;
    state_.groupFileAwaited.clear();
    state_.groupMode = true;
    state_.groupModified = false;
    host_.StateChanged();
    return ScheduleReadStatus::Ok;
}

void GroupFileCommands::PutBack(MarvendEventList list, std::string password,
                                const std::string& path,
                                const std::optional<GroupFileStamp>& stamp) {
    state_.groupList = std::move(list);
    state_.groupPassword = std::move(password);
    if (state_.displayGroup) {
        HideGroupList(state_, host_);
    }
    ToggleGroupDisplay(state_, host_);
    state_.groupFile = path;
    state_.groupFileStamp.reset();
    state_.groupFileUnprovenHash.reset();
    state_.groupFileTime = kInvalidTime;
    std::optional<GroupFileStamp> now;
    if (!path.empty()) {
        // On the worker, like every call on the group file: its share may hang.
        FileCallResult<std::optional<GroupFileStamp>> call =
            worker_.Run<std::optional<GroupFileStamp>>(path, [path] { return StampOfPath(path); });
        if (call.ok()) {
            now = *call.value;
        }
    }
    // The version the changes were made on, not the file as it is now: another workstation's
    // save since the stop is found by the next save's comparison, and by the refresh.
    if (const std::optional<GroupFileStamp> expected = KeptVersionStamp(stamp, now)) {
        RememberStamp(*expected);
    }
    state_.groupFileNewer = false;
    state_.groupRefreshOutageReported = false;
    state_.groupMode = true;
    state_.groupModified = true;
    host_.StateChanged();
}

bool GroupFileCommands::SaveGroupFile(const std::string& path) {
    const CommandScope running(commandDepth_);
    // The bytes are made here; only the file-system calls go to the worker, with copies of all
    // they need.
    std::string bytes;
    const WriteResult written =
        WriteSchedule(bytes, ScheduleKind::GroupKind, state_.groupList, state_.groupPassword);
    if (!written.ok()) {
        ReportFailedCommand(host_, written.message);
        return false;
    }
    SaveGuard guard;
    guard.expected = ExpectedStamp(path, state_.groupFile, state_.groupFileStamp);
    guard.lockWait = lockWait_;
    const std::optional<StampedSave> outcome = SaveOverChanges(
        host_, path, guard,
        [&]() -> std::optional<StampedSave> {
            FileCallResult<StampedSave> call =
                worker_.Run<StampedSave>(path, [path, bytes, guard, fileSystem = fileSystem_] {
                    return SaveBytesWithStamp(path, bytes, *fileSystem, &guard);
                });
            if (!call.ok()) {
                ReportFailedCommand(host_, UnansweredSaveText(call.status, path, worker_.limit()));
                return std::nullopt;
            }
            return std::move(*call.value);
        },
        [&] { OpenGroupFile(path); });
    if (!outcome) {
        return false;
    }
    const StampedSave& saved = *outcome;
    switch (saved.result.status) {
        case SaveStatus::CannotCreate:
        case SaveStatus::Locked:
        case SaveStatus::Changed:
            // The edits stay in memory and modified; a refresh does not replace them.
            ShowFileError(host_, kCannotSaveGroupFile, saved.result.message);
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
        RememberContent(saved.unproven, saved.hash);
    } else {
        state_.groupFileStamp.reset();
        state_.groupFileUnprovenHash.reset();
        state_.groupFileTime = kInvalidTime;
    }
    state_.groupRefreshOutageReported = false;
    state_.groupFileNewer = false;
    state_.groupModified = false;
    host_.StateChanged();
    return true;
}

void GroupFileCommands::OpenRememberedGroupFile(std::string_view rememberedValue) {
    if (rememberedValue == kNoRememberedFile) {
        return;
    }
    const std::string path(rememberedValue);
    const ScheduleReadStatus status = ReadGroupFileInto(path);
    if (status == ScheduleReadStatus::Ok) {
        return;
    }
    ShowFileError(host_, OpenFailureText(status, ScheduleKind::GroupKind));
    // A share mounted after the session starts is not there yet: the name is kept and the file
    // tried again at each refresh minute. A file of the wrong kind or version is not awaited.
    if (status != ScheduleReadStatus::NotValid && status != ScheduleReadStatus::TooNew &&
        !state_.groupMode) {
        state_.groupFileAwaited = path;
        host_.StateChanged();
    }
}

void GroupFileCommands::RememberStamp(const GroupFileStamp& stamp) {
    state_.groupFileStamp = stamp;
    state_.groupFileTime = CalendarTimeOf(stamp);
}

void GroupFileCommands::RememberContent(bool unproven, const ContentHash& hash) {
    if (unproven) {
        state_.groupFileUnprovenHash = hash;
    } else {
        state_.groupFileUnprovenHash.reset();
    }
}

}  // namespace marvend
