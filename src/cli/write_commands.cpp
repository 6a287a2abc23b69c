#include "cli/write_commands.h"

#include <sys/stat.h>

#include <iostream>
#include <memory>

#include "cli/schedule_access.h"
#include "cli/supervisor_gate.h"

namespace marvend {

namespace {

bool PassGate(const LoadedSchedule& schedule, PasswordSource source) {
    std::string message;
    if (!PassSupervisorGate(schedule, source, message)) {
        ReportFileError(schedule.path, message);
        return false;
    }
    return true;
}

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
    if (::lstat(path.c_str(), &info) == 0) {
        // Replacing a schedule by an empty one would lose its items.
        ReportFileError(path, "The file exists already; new does not replace it");
        return kExitFileError;
    }
    LoadedSchedule schedule;
    schedule.path = path;
    schedule.kind = kind;
    if (kind == ScheduleKind::GroupKind) {
        std::string message;
        if (!AskNewGroupPassword(source, schedule.file.password, message)) {
            ReportFileError(path, message);
            return kExitFileError;
        }
    }
    return Save(path, schedule) ? kExitOk : kExitFileError;
}

int RunAdd(const FileArgument& file, const AddArguments& entries, PasswordSource source) {
    // The entries are checked first, as the dialog's OK checks them before anything changes.
    std::unique_ptr<MarvendEvent> item;
    std::string message;
    if (!BuildItem(entries, item, message)) {
        std::cerr << "marvend-cli: " << message << '\n';
        return kExitFileError;
    }
    LoadedSchedule schedule;
    if (!Load(file, schedule) || !PassGate(schedule, source)) {
        return kExitFileError;
    }
    const int id = schedule.file.list.AddItem(std::move(item));
    if (id < 0) {
        ReportFileError(file.path,
                        "Every identifier is taken; the schedule cannot hold more items");
        return kExitFileError;
    }
    if (!Save(file.path, schedule)) {
        return kExitFileError;
    }
    std::cout << id << '\n';
    return kExitOk;
}

int RunDelete(const FileArgument& file, int id, PasswordSource source) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    if (schedule.file.list.FindItem(id) == nullptr) {
        ReportFileError(file.path, "No item has the identifier " + std::to_string(id));
        return kExitFileError;
    }
    if (!PassGate(schedule, source)) {
        return kExitFileError;
    }
    schedule.file.list.DeleteItem(id);
    return Save(file.path, schedule) ? kExitOk : kExitFileError;
}

int RunConvert(const FileArgument& file, const std::string& out) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    return Save(out, schedule) ? kExitOk : kExitFileError;
}

}  // namespace marvend
