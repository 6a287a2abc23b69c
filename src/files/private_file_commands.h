// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "app/main_window_state.h"
#include "app/ui_host.h"
#include "storage/safe_save.h"

namespace marvend {

/// The value of a remembered-file key that names no file. Compared exactly, letter case included.
inline constexpr std::string_view kNoRememberedFile = "(none)";

/// The File menu's commands on the private schedule and the opening and saving of a private file,
/// with every question and message. A read replaces `privateList` only once the whole new list has
/// been read, so a failed open leaves the schedule, its file name and its modified flag as they
/// were, and a later Save cannot write an emptied list over the file. Saves are safe saves: the
/// file on disk is the old one or the new one, never a mixture.
class PrivateFileCommands {
  public:
    PrivateFileCommands(MainWindowState& state, UiHost& host);
    /// `fileSystem` carries out the saves (tests make its steps fail); it must outlive this object.
    PrivateFileCommands(MainWindowState& state, UiHost& host, SaveFileSystem& fileSystem);
    PrivateFileCommands(const PrivateFileCommands&) = delete;
    PrivateFileCommands& operator=(const PrivateFileCommands&) = delete;

    /// Open (501): asks about unsaved changes, runs the open private dialog, opens the choice.
    void Open();
    /// Close (502): asks about unsaved changes, then empties the schedule and forgets its file.
    /// False when the question was answered No.
    bool Close();
    /// Save (503): saves to the open file, or runs Save As when there is none.
    void Save();
    /// Save As (504): runs the save private dialog and saves to the choice.
    void SaveAs();

    /// Open's question: true when the schedule has no unsaved changes or the user lets them go.
    bool MayReplaceSchedule();
    /// Reads the file at `path` into `privateList` and shows it; on success `privateFile` is
    /// `path` and the schedule is unmodified. On failure shows the message and changes nothing.
    bool OpenPrivateFile(const std::string& path);
    /// Writes `privateList` to `path`; on success `privateFile` is `path` and the schedule is
    /// unmodified. On failure shows the message and changes nothing.
    bool SavePrivateFile(const std::string& path);
    /// Opens the file named by the [Options] PrivateFile value as read from the settings file
    /// (its default being "(none)"): anything but exactly "(none)" is opened, an empty value
    /// included, whose open then fails with its usual message.
    void OpenRememberedPrivateFile(std::string_view rememberedValue);

    /// Kept changes put back: `list` becomes the private schedule of `path` (empty: none),
    /// shown and modified, as it was when the program was stopped, made on the version of the
    /// file with `stamp` (none: no file was expected); a save asks before overwriting another.
    void PutBack(MarvendEventList list, const std::string& path,
                 const std::optional<FileStamp>& stamp);

  private:
    void ShowPrivateList();

    MainWindowState& state_;
    UiHost& host_;
    SaveFileSystem ownFileSystem_;
    SaveFileSystem& fileSystem_;
};

}  // namespace marvend
