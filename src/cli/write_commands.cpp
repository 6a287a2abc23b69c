// SPDX-License-Identifier: MIT
#include "cli/write_commands.h"

#include <sys/stat.h>

#include <iostream>
#include <memory>

#include "cli/locked_change.h"
#include "cli/schedule_access.h"
#include "cli/supervisor_gate.h"

namespace marvend {

namespace {

// Lets a ChangeSchedule callback use the gate: the gate's message is reported against the
// schedule's path, and false tells the callback to return kExitFileError; `typed` belongs to the
// caller so it outlives each try.
bool PassGate(const LoadedSchedule& schedule, PasswordSource source,
              std::optional<std::string>& typed) {
    std::string message;
    if (!PassSupervisorGate(schedule, source, typed, message)) {
        ReportFileError(schedule.path, message);
        return false;
    }
    return true;
}

// Reports against `path`, the file being written, which for RunConvert is the output and not the
// file that was read.
bool Save(const std::string& path, const LoadedSchedule& schedule) {
    std::string message;
    if (!SaveSchedule(path, schedule, message)) {
        ReportFileError(path, message);
        return false;
    }
    return true;
}

}  // namespace

int RunNew(const std::string& path, ScheduleKind kind, PasswordSource source) {
    struct stat info {};
    // Any directory entry at `path` counts as existing here, a symbolic link included, since lstat
    // does not follow it.
    if (::lstat(path.c_str(), &info) == 0) {
        // Replacing a schedule by an empty one would lose its items.
        ReportFileError(path, "The file exists already; new does not replace it");
        return kExitFileError;
    }
    LoadedSchedule schedule;
    schedule.path = path;
    schedule.kind = kind;
    // The password is settled before anything is written, so a refused or mismatched password
    // creates no file.
    if (kind == ScheduleKind::GroupKind) {
        std::string message;
        if (!AskNewGroupPassword(source, schedule.file.password, message)) {
            ReportFileError(path, message);
            return kExitFileError;
        }
    }
    // Compared again right before the file is put in place: one made meanwhile is not replaced.
    SaveGuard noFile;
    std::string message;
    // Changed means the guard found a file that appeared after the lstat check; it gets the same
    // message as that check, and every other status reports SaveScheduleGuarded's own message.
    switch (SaveScheduleGuarded(path, schedule, noFile, message)) {
        case SaveStatus::Saved:
            return kExitOk;
        case SaveStatus::Changed:
            ReportFileError(path, "The file exists already; new does not replace it");
            return kExitFileError;
        default:
            ReportFileError(path, message);
            return kExitFileError;
    }
}

int RunAdd(const FileArgument& file, const AddArguments& entries, PasswordSource source) {
    // The entries are checked first, as the dialog's OK checks them before anything changes.
    std::unique_ptr<MarvendEvent> checked;
    std::string message;
    if (!BuildItem(entries, checked, message)) {
        std::cerr << "marvend-cli: " << message << '\n';
        return kExitFileError;
    }
    // Only the fields are kept, so each call of the callback adds a freshly built item and
    // `checked` itself never enters a list.
    const EventFields fields = checked->GetFields();
    std::optional<std::string> typed;
    int id = -1;
    // The gate runs inside the callback, so the typed password is checked against the stored
    // password of the version actually loaded.
    const int status = ChangeSchedule(file, [&](LoadedSchedule& schedule) {
        if (!PassGate(schedule, source, typed)) {
            return kExitFileError;
        }
        id = schedule.file.list.AddItem(std::make_unique<MarvendEvent>(fields));
        // A negative identifier is how AddItem reports that none is free.
        if (id < 0) {
            ReportFileError(file.path,
                            "Every identifier is taken; the schedule cannot hold more items");
            return kExitFileError;
        }
        return kExitOk;
    });
    // The identifier is printed only when the whole change returned kExitOk, so a refused or
    // failed write prints nothing on standard output.
    if (status == kExitOk) {
        std::cout << id << '\n';
    }
    return status;
}

int RunDelete(const FileArgument& file, int id, PasswordSource source) {
    std::optional<std::string> typed;
    return ChangeSchedule(file, [&](LoadedSchedule& schedule) {
        // An unknown identifier is reported before the gate, so deleting a missing item never asks
        // for a password.
        if (schedule.file.list.FindItem(id) == nullptr) {
            ReportFileError(file.path, "No item has the identifier " + std::to_string(id));
            return kExitFileError;
        }
        if (!PassGate(schedule, source, typed)) {
            return kExitFileError;
        }
        schedule.file.list.DeleteItem(id);
        return kExitOk;
    });
}

int RunConvert(const FileArgument& file, const std::string& out) {
    LoadedSchedule schedule;
    // No gate here: the source is only read, and the result goes to `out` with the kind and stored
    // password it was loaded with.
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    return Save(out, schedule) ? kExitOk : kExitFileError;
}

}  // namespace marvend
