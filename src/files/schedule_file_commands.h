// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "app/file_commands.h"
#include "app/main_window_state.h"
#include "app/settings.h"
#include "app/ui_host.h"
#include "files/group_file_commands.h"
#include "files/private_file_commands.h"
#include "storage/safe_save.h"

namespace marvend {

/// The file commands the main window's logic calls: the private and group commands on one shared
/// state, the command-line and remembered files of start-up and the file keys written on closing.
class ScheduleFileCommands final : public FileCommands {
  public:
    ScheduleFileCommands(MainWindowState& state, UiHost& host, SettingsPaths settings);
    /// `fileSystem` carries out the schedule saves; it must outlive this object.
    ScheduleFileCommands(MainWindowState& state, UiHost& host, SettingsPaths settings,
                         SaveFileSystem& fileSystem);

    /// The arguments after the program's name; the first two are the schedule file names (see
    /// OpenScheduleFiles).
    void OpenCommandLineFiles(const std::vector<std::string>& arguments) override;
    void OpenForwardedFiles(const std::vector<std::string>& names) override;
    /// Read [Options] PrivateFile / GroupFile (default "(none)", at most 254 characters) and open
    /// the file unless the value is exactly "(none)".
    void OpenRememberedPrivateFile() override;
    void OpenRememberedGroupFile() override;
    /// Writes [Options] PrivateFile and GroupFile; a failed write is reported to the user.
    void WriteFileKeys() override;

    bool KeepUnsavedChanges(std::string* problem) override;
    void OfferKeptChanges() override;
    void RefreshGroupFile() override { groupFiles_.RefreshGroupFile(); }

    void Open() override { privateFiles_.Open(); }
    void Close() override { privateFiles_.Close(); }
    void Save() override { privateFiles_.Save(); }
    void SaveAs() override { privateFiles_.SaveAs(); }
    void OpenGroup() override { groupFiles_.OpenGroup(); }
    void CloseGroup() override { groupFiles_.CloseGroup(); }
    void SaveGroup() override { groupFiles_.SaveGroup(); }
    void SaveGroupAs() override { groupFiles_.SaveGroupAs(); }

    PrivateFileCommands& privateFiles() { return privateFiles_; }
    GroupFileCommands& groupFiles() { return groupFiles_; }

  private:
    /// The remembered value of an [Options] key as stored, "(none)" when absent.
    std::string RememberedValue(std::string_view key) const;

    MainWindowState& state_;
    UiHost& host_;
    SettingsPaths settings_;
    PrivateFileCommands privateFiles_;
    GroupFileCommands groupFiles_;
};

}  // namespace marvend
