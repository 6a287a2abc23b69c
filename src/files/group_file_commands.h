// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "app/main_window_state.h"
#include "app/ui_host.h"
#include "files/file_call_worker.h"
#include "storage/content_hash.h"
#include "storage/safe_save.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The File menu's commands on the group schedule, the opening and saving of a group file, and
/// the periodic refresh that reads the file again when another workstation changed it.
///
/// A read replaces `groupList` and `groupPassword` only once the whole file has been read, so a
/// failed open or refresh never leaves an emptied group schedule that a later Save Group would
/// write over the shared file. A change of the file is told by its stamp (modification time to
/// the nanosecond, size and identity), which an open, a save and a refresh that saw a change all
/// remember; so a save made within the same second as the last one is still noticed, and a
/// workstation does not read back its own save. A stamp whose time is not safely older than the
/// moment the file was read or written proves nothing (a share with whole-second times gives a
/// replacement within that second the same stamp): the next refresh compares the file's bytes.
///
/// Every file-system call on the group file (the refresh's look and read, the open, the save) runs
/// on the worker, which gives up on a call after its time limit: a hung share costs a refresh or a
/// save that limit once, and the window goes on meanwhile.
class GroupFileCommands {
  public:
    GroupFileCommands(MainWindowState& state, UiHost& host);
    /// `fileSystem` carries out the saves (tests make its steps fail); it must outlive this object.
    GroupFileCommands(MainWindowState& state, UiHost& host, SaveFileSystem& fileSystem);
    GroupFileCommands(const GroupFileCommands&) = delete;
    GroupFileCommands& operator=(const GroupFileCommands&) = delete;

    /// Open Group (505): asks about unsaved group changes, ends supervisor mode, runs the open
    /// group dialog and opens the choice.
    void OpenGroup();
    /// Close Group (506): asks about unsaved group changes, then leaves group mode. False when
    /// the question was answered No (nothing changed, supervisor mode included).
    bool CloseGroup();
    /// Save Group (507): ends supervisor mode, then saves to the open group file, or runs Save
    /// Group As when the group schedule has none yet.
    void SaveGroup();
    /// Save Group As (508): ends supervisor mode, runs the save group dialog, saves to the choice.
    void SaveGroupAs();

    /// Open Group's question: true when the group schedule has no unsaved changes or the user lets
    /// them go; supervisor mode then ends, as with Open Group.
    bool MayReplaceSchedule();
    /// Reads the group file at `path`, shows its items and enters group mode; `supervisor` is not
    /// touched. On failure shows the message and changes nothing.
    bool OpenGroupFile(const std::string& path);
    /// Writes `groupPassword` and `groupList` to `path`. On failure shows the message and changes
    /// nothing.
    bool SaveGroupFile(const std::string& path);
    /// Opens the file named by the [Options] GroupFile value as read from the settings file:
    /// anything but exactly "(none)" is opened. A file that cannot be opened or read is
    /// reported and then awaited (`groupFileAwaited`): the name stays in the settings and the
    /// file is tried again at each refresh minute.
    void OpenRememberedGroupFile(std::string_view rememberedValue);

    /// The periodic refresh, run by the clock tick at each refresh minute in group mode or while
    /// a remembered group file is awaited. Does nothing in supervisor mode, while the group
    /// schedule has no file, or while a group command waits for an answer (the next refresh
    /// minute catches up). Reads the file only when its stamp changed, and never over unsaved
    /// changes (`groupModified`): it then only notes that the file is newer (`groupFileNewer`).
    /// A file that cannot be found, opened or read whole (caught half-written) keeps the list in
    /// memory, is said once per outage and read again at the next refresh minute; only a file
    /// that is no longer a group file ends group mode. Nothing here asks a question: the clock
    /// waits for the refresh. Should the schedule change while a call on the file is awaited (the
    /// wait serves the event loop), what the call found is let go and the next refresh minute
    /// looks again.
    void RefreshGroupFile();

    /// The worker the group file's calls run on (the UI gives it its waiter; tests its limit).
    FileCallWorker& worker() { return worker_; }
    /// How long a save waits for another program's lock on the file: 3 seconds unless set, well
    /// within the worker's limit.
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    /// Kept changes put back: `list` and `password` become the group schedule of `path` (empty:
    /// none yet), shown and modified, in group mode, made on the version of the file with `stamp`
    /// (none: no file was expected). A save asks before overwriting any other version, as it
    /// would have before the stop; the refresh notes a newer file.
    void PutBack(MarvendEventList list, std::string password, const std::string& path,
                 const std::optional<GroupFileStamp>& stamp);

  private:
    class CommandScope;

    /// Remembers the stamp of the group file as last read or written.
    void RememberStamp(const GroupFileStamp& stamp);
    /// Remembers whether that stamp is unproven, and then the hash of the bytes read or written.
    void RememberContent(bool unproven, const ContentHash& hash);
    /// OpenGroupFile without its message: the status of the read.
    ScheduleReadStatus ReadGroupFileInto(const std::string& path);
    /// Not in group mode: opens the remembered group file that is awaited, if any, quietly.
    void RetryAwaitedGroupFile();
    /// Whether the group schedule is still the one a refresh of `path` found, with `modified`
    /// unsaved changes or none, after waiting for a call on the file.
    bool StillAsRefreshFound(const std::string& path, bool modified) const;
    /// Leaves group mode without a question; the group schedule and its file are let go.
    void EndGroupMode();
    /// Says `text` (with the system's `reason`) once, until the file is read well again.
    void ReportRefreshOutage(std::string_view text, std::string_view reason);
    void EndRefreshOutage();

    MainWindowState& state_;
    UiHost& host_;
    /// Shared with the save calls, which may outlive this object when a share hangs.
    std::shared_ptr<SaveFileSystem> fileSystem_;
    FileCallWorker worker_;
    /// How many group commands are running (nested through their questions and dialogs).
    int commandDepth_ = 0;
    std::chrono::milliseconds lockWait_{3000};
};

}  // namespace marvend
