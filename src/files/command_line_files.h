// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/group_file_commands.h"
#include "files/private_file_commands.h"

namespace marvend {

/// The schedule file names in the text the program was started with after its own name: the
/// text before the first blank, then the text after the blanks that follow it up to the next
/// blank (whatever comes after that is ignored). No names when the text is empty or begins with
/// a blank; one name when it holds no blank or nothing follows the blanks.
std::vector<std::string> CommandLineNames(std::string_view commandLine);

/// Whether opening a file asks first about unsaved changes of the schedule it replaces: not at
/// start-up, where nothing is changed yet, but for the files a second start hands over.
enum class UnsavedChanges { DoNotAsk, Ask };

/// Opens up to two schedule files, each as private or group as its header says; a name that
/// cannot be opened, or whose header shows neither kind, is skipped without a message. A second
/// name of the kind the first already gave is ignored. An empty first name opens nothing. Names
/// are used as written (relative to the current directory), and on success that text becomes
/// `privateFile` or `groupFile`. Names after the second are ignored. With `Ask`, a file whose
/// schedule has unsaved changes is opened only after Yes to the question of Open or Open Group.
void OpenScheduleFiles(const std::vector<std::string>& names, PrivateFileCommands& privateFiles,
                       GroupFileCommands& groupFiles,
                       UnsavedChanges unsaved = UnsavedChanges::DoNotAsk);

/// OpenScheduleFiles of CommandLineNames(commandLine).
void OpenCommandLineFiles(std::string_view commandLine, PrivateFileCommands& privateFiles,
                          GroupFileCommands& groupFiles);

}  // namespace marvend
