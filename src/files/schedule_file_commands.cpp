// SPDX-License-Identifier: MIT
#include "files/schedule_file_commands.h"

#include <utility>

#include "app/profile.h"
#include "files/command_line_files.h"
#include "files/kept_changes.h"

namespace marvend {
namespace {

// The buffer the remembered names are read into: at most 254 characters.
constexpr std::size_t kRememberedNameBuffer = 255;

}  // namespace

// Both command objects act on the same state and host; each uses its own default file system.
ScheduleFileCommands::ScheduleFileCommands(MainWindowState& state, UiHost& host,
                                           SettingsPaths settings)
    : state_(state),
      host_(host),
      settings_(std::move(settings)),
      privateFiles_(state, host),
      groupFiles_(state, host) {}

// The one fileSystem serves both private and group saves.
ScheduleFileCommands::ScheduleFileCommands(MainWindowState& state, UiHost& host,
                                           SettingsPaths settings, SaveFileSystem& fileSystem)
    : state_(state),
      host_(host),
      settings_(std::move(settings)),
      privateFiles_(state, host, fileSystem),
      groupFiles_(state, host, fileSystem) {}

void ScheduleFileCommands::OpenCommandLineFiles(const std::vector<std::string>& arguments) {
    // Start-up arguments take OpenScheduleFiles' default for unsaved changes; forwarded names
    // below pass Ask explicitly.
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
    // An open group file wins; with none, the awaited name is written, which may itself be empty.
    const WriteStatus written = marvend::WriteFileKeys(
        settings_, state_.privateFile,
        // An awaited group file is remembered until the user replaces it.
        state_.groupFile.empty() ? state_.groupFileAwaited : state_.groupFile);
    if (written.ok) {
        return;
    }
    std::string text = "Cannot write the settings file";
    // The reason is added after a colon and line break only when there is one, e.g. "Cannot write
    // the settings file" alone for an empty message.
    if (!written.message.empty()) {
        text += ":\n" + written.message;
    }
    host_.ShowMessage(host_.ApplicationName(), text, MessageIcon::Exclamation);
}

bool ScheduleFileCommands::KeepUnsavedChanges(std::string* problem) {
    // Kept copies live in the settings file's directory, where OfferKeptChanges looks for them.
    const std::filesystem::path configDir = settings_.marvendIni.parent_path();
    bool kept = true;
    // Any failed copy clears kept, but the other schedule is still tried; each failure's message
    // is appended on its own line.
    const auto keep = [&](ScheduleKind kind, const std::string& path,
                          const std::optional<FileStamp>& stamp, const MarvendEventList& list,
                          std::string_view password) {
        const SaveResult saved =
            KeepSchedule(KeptCopyIn(configDir, kind), path, stamp, list, password);
        if (!saved.ok()) {
            kept = false;
            // A null problem means the caller wants only the true/false result.
            if (problem != nullptr) {
                *problem += saved.message + "\n";
            }
        }
    };
    if (state_.privateModified) {
        keep(ScheduleKind::PrivateKind, state_.privateFile, state_.privateFileStamp,
             state_.privateList, {});
    }
    // Group changes are kept only while group mode is still on.
    if (state_.groupModified && state_.groupMode) {
        keep(ScheduleKind::GroupKind, state_.groupFile, state_.groupFileStamp, state_.groupList,
             state_.groupPassword);
    }
    return kept;
}

void ScheduleFileCommands::OfferKeptChanges() {
    const std::filesystem::path configDir = settings_.marvendIni.parent_path();
    // Private first, then group; each copy is asked about on its own.
    for (ScheduleKind kind : {ScheduleKind::PrivateKind, ScheduleKind::GroupKind}) {
        const KeptCopy copy = KeptCopyIn(configDir, kind);
        std::optional<KeptSchedule> kept = ReadKeptSchedule(copy);
        if (!kept) {
            continue;
        }
        // No throws the copy away for good.
        if (!host_.AskYesNo("Marvend", KeptChangesQuestion(kept->originalPath))) {
            DiscardKeptCopy(copy);
            continue;
        }
        // Yes but unreadable: the copy is neither put back nor discarded.
        if (!kept->read.ok()) {
            // Nothing is lost: the copy stays where it is for another try or by hand.
            host_.ShowMessage(host_.ApplicationName(),
                              "The kept changes in " + copy.copyPath.string() +
                                  " could not be read: " + kept->read.message,
                              MessageIcon::Exclamation);
            continue;
        }
        if (kind == ScheduleKind::PrivateKind) {
            // A private schedule carries no password; the group one gets its kept password back
            // too.
            privateFiles_.PutBack(std::move(kept->read.file.list), kept->originalPath, kept->stamp);
        } else {
            groupFiles_.PutBack(std::move(kept->read.file.list),
                                std::move(kept->read.file.password), kept->originalPath,
                                kept->stamp);
        }
        // Discarded only after the changes are back in memory, so an earlier stop leaves the copy
        // in place.
        DiscardKeptCopy(copy);
    }
}

std::string ScheduleFileCommands::RememberedValue(std::string_view key) const {
    // The settings file is loaded afresh on every call, so each key reads what is on disk now.
    const LoadedProfile loaded = LoadProfile(settings_.marvendIni);
    return loaded.profile.ReadString("Options", key, kNoRememberedFile, kRememberedNameBuffer);
}

}  // namespace marvend
