// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace marvend {

/// The private and group schedule file commands and what start-up, closing and the clock tick
/// need of them. The main window's logic calls these and nothing else of the file code; each one
/// works on the shared MainWindowState, asks its own questions and reports its own failures
/// through the UI host.
class FileCommands {
  public:
    virtual ~FileCommands() = default;

    // Start-up and closing.

    /// Opens the schedule files named on the command line (the arguments after the program's
    /// name), each as private or group by its contents.
    virtual void OpenCommandLineFiles(const std::vector<std::string>& arguments) = 0;
    /// Opens the schedule files a second start of the program was given, as the command line
    /// would, asking first about unsaved changes of the schedule a file would replace.
    virtual void OpenForwardedFiles(const std::vector<std::string>& names) = 0;
    /// Opens the private file remembered in [Options] PrivateFile, if any.
    virtual void OpenRememberedPrivateFile() = 0;
    /// Opens the group file remembered in [Options] GroupFile, if any.
    virtual void OpenRememberedGroupFile() = 0;
    /// Writes [Options] PrivateFile and GroupFile from the open files ("(none)" for none).
    virtual void WriteFileKeys() = 0;
    /// The program is stopped without questions: the modified schedules go to recovery copies
    /// in the configuration directory (never over their own files). False when one could not be
    /// written; `problem` then says why. Shows nothing.
    virtual bool KeepUnsavedChanges(std::string* problem) = 0;
    /// At start, after the files are open: for each recovery copy, asks whether to restore it;
    /// Yes puts it back as unsaved changes, No discards it.
    virtual void OfferKeptChanges() = 0;

    // The clock tick, in group mode at each refresh minute.

    /// Re-reads the group file when another workstation changed it; does nothing in supervisor
    /// mode.
    virtual void RefreshGroupFile() = 0;

    // The File menu.

    virtual void Open() = 0;    ///< 501
    virtual void Close() = 0;   ///< 502
    virtual void Save() = 0;    ///< 503
    virtual void SaveAs() = 0;  ///< 504
    // Each of the group commands ends supervisor mode: Open Group after its question (before the
    // file dialog), Close Group after its question, Save Group and Save Group As first of all.
    virtual void OpenGroup() = 0;    ///< 505
    virtual void CloseGroup() = 0;   ///< 506
    virtual void SaveGroup() = 0;    ///< 507
    virtual void SaveGroupAs() = 0;  ///< 508
};

}  // namespace marvend
