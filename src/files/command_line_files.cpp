// SPDX-License-Identifier: MIT
#include "files/command_line_files.h"

#include "storage/schedule_file.h"

namespace marvend {

std::vector<std::string> CommandLineNames(std::string_view commandLine) {
    std::vector<std::string> names;
    const std::size_t blank = commandLine.find(' ');
    const std::string_view first = commandLine.substr(0, blank);
    if (first.empty()) {
        return names;
    }
    names.emplace_back(first);
    if (blank == std::string_view::npos) {
        return names;
    }
    std::string_view rest = commandLine.substr(blank);
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return names;
    }
    rest.remove_prefix(start);
    names.emplace_back(rest.substr(0, rest.find(' ')));
    return names;
}

namespace {

/// The kind of the file at `name`, looked at on the group files' worker: a command-line file may
/// lie on a share that hangs. One that does not answer counts as unreadable.
ScheduleKind ProbeKind(const std::string& name, GroupFileCommands& groupFiles) {
    const FileCallResult<ScheduleKind> probe =
        groupFiles.worker().Run<ScheduleKind>(name, [name] { return ProbeScheduleKind(name); });
    return probe.ok() ? *probe.value : ScheduleKind::UnknownKind;
}

void OpenByKind(ScheduleKind kind, const std::string& name, PrivateFileCommands& privateFiles,
                GroupFileCommands& groupFiles, UnsavedChanges unsaved) {
    const bool ask = unsaved == UnsavedChanges::Ask;
    switch (kind) {
        case ScheduleKind::PrivateKind:
            if (!ask || privateFiles.MayReplaceSchedule()) {
                privateFiles.OpenPrivateFile(name);
            }
            break;
        case ScheduleKind::GroupKind:
            if (!ask || groupFiles.MayReplaceSchedule()) {
                groupFiles.OpenGroupFile(name);
            }
            break;
        case ScheduleKind::UnknownKind:
            break;
    }
}

}  // namespace

void OpenScheduleFiles(const std::vector<std::string>& names, PrivateFileCommands& privateFiles,
                       GroupFileCommands& groupFiles, UnsavedChanges unsaved) {
    if (names.empty() || names[0].empty()) {
        return;
    }
    const ScheduleKind firstKind = ProbeKind(names[0], groupFiles);
    OpenByKind(firstKind, names[0], privateFiles, groupFiles, unsaved);
    if (names.size() < 2 || names[1].empty()) {
        return;
    }
    const ScheduleKind secondKind = ProbeKind(names[1], groupFiles);
    if (secondKind == firstKind) {
        return;
    }
    OpenByKind(secondKind, names[1], privateFiles, groupFiles, unsaved);
}

void OpenCommandLineFiles(std::string_view commandLine, PrivateFileCommands& privateFiles,
                          GroupFileCommands& groupFiles) {
    OpenScheduleFiles(CommandLineNames(commandLine), privateFiles, groupFiles);
}

}  // namespace marvend
