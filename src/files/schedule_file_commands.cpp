#include "files/schedule_file_commands.h"

#include <utility>

#include "app/profile.h"
#include "files/command_line_files.h"

namespace marvend {
namespace {

// The buffer the remembered names are read into: at most 254 characters.
constexpr std::size_t kRememberedNameBuffer = 255;

}  // namespace

ScheduleFileCommands::ScheduleFileCommands(MainWindowState& state, UiHost& host,
                                           SettingsPaths settings)
    : state_(state),
      host_(host),
      settings_(std::move(settings)),
      privateFiles_(state, host),
      groupFiles_(state, host) {}

ScheduleFileCommands::ScheduleFileCommands(MainWindowState& state, UiHost& host,
                                           SettingsPaths settings, SaveFileSystem& fileSystem)
    : state_(state),
      host_(host),
      settings_(std::move(settings)),
      privateFiles_(state, host, fileSystem),
      groupFiles_(state, host, fileSystem) {}

void ScheduleFileCommands::OpenCommandLineFiles(const std::vector<std::string>& arguments) {
    OpenScheduleFiles(arguments, privateFiles_, groupFiles_);
}

void ScheduleFileCommands::OpenForwardedFiles(const std::vector<std::string>& names) {
    OpenScheduleFiles(names, privateFiles_, groupFiles_, UnsavedChanges::Ask);
}

void ScheduleFileCommands::OpenRememberedPrivateFile() {
    privateFiles_.OpenRememberedPrivateFile(RememberedValue("PrivateFile"));
}

void ScheduleFileCommands::OpenRememberedGroupFile() {
    groupFiles_.OpenRememberedGroupFile(RememberedValue("GroupFile"));
}

void ScheduleFileCommands::WriteFileKeys() {
    const WriteStatus written =
        marvend::WriteFileKeys(settings_, state_.privateFile, state_.groupFile);
    if (written.ok) {
        return;
    }
    std::string text = "Cannot write the settings file";
    if (!written.message.empty()) {
        text += ":\n" + written.message;
    }
    host_.ShowMessage(host_.ApplicationName(), text, MessageIcon::Exclamation);
}

std::string ScheduleFileCommands::RememberedValue(std::string_view key) const {
    const LoadedProfile loaded = LoadProfile(settings_.marvendIni);
    return loaded.profile.ReadString("Options", key, kNoRememberedFile, kRememberedNameBuffer);
}

}  // namespace marvend
