// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/catch_up.h"

namespace marvend {

namespace {

constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kFont = "Font";
constexpr std::string_view kOptions = "Options";
constexpr std::string_view kHelp = "Help";
constexpr std::string_view kNoFile = "(none)";
constexpr std::string_view kYes = "YES";
constexpr std::string_view kNo = "NO";

// Buffer sizes of the text keys; a value keeps at most one character less.
constexpr std::size_t kWordBuffer = 5;
// The face keeps at most 31 characters and a path at most 254.
constexpr std::size_t kFaceBuffer = 32;
constexpr std::size_t kPathBuffer = 255;

bool ReadFlag(const Profile& profile, std::string_view section, std::string_view key,
              bool defaultOn) {
    // The default goes through the same word test, so defaultOn yields "YES" and thus true.
    // Comparison is case-sensitive: "yes" reads as off.
    return IsYesWord(profile.ReadString(section, key, defaultOn ? kYes : kNo, kWordBuffer));
}

/// An unsigned 16-bit key with its bounds: 0 becomes 1, anything above `upper` becomes `upper`.
/// A negative number is its 16-bit pattern, which is always above the bound.
std::uint16_t ReadClamped(const Profile& profile, std::string_view section, std::string_view key,
                          std::int32_t defaultValue, std::uint16_t upper) {
    std::int32_t raw = profile.ReadInt(section, key, defaultValue);
    // Clamping to int16 min through uint16 max lets the cast keep the 16-bit pattern: 70000
    // becomes 65535, then `upper`.
    raw = std::clamp<std::int32_t>(raw, std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::uint16_t>::max());
    const auto value = static_cast<std::uint16_t>(raw);
    if (value == 0) {
        return 1;
    }
    return std::min(value, upper);
}

std::int16_t ReadSigned16(const Profile& profile, std::string_view section, std::string_view key,
                          std::int16_t defaultValue) {
    // Out-of-range values saturate; 40000 reads as 32767.
    const std::int32_t raw = profile.ReadInt(section, key, defaultValue);
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        raw, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

std::string ReadRememberedFile(const Profile& profile, std::string_view key) {
    std::string path = profile.ReadString(kOptions, key, kNoFile, kPathBuffer);
    // "(none)" is the stored spelling of no file; WriteFileKeys writes it back for an empty path.
    return path == kNoFile ? std::string() : path;
}

std::string Word(bool on) {
    return std::string(on ? kYes : kNo);
}

}  // namespace

SettingsPaths SettingsPathsIn(const std::filesystem::path& configDir,
                              std::string_view programPath) {
    // "/usr/bin/marvend" gives "MARVEND", the same file as MARVEND.INI, so ReadSettings then loads
    // only once. "tool.exe" gives "TOOL". Only ASCII letters are upper-cased.
    std::string name = std::filesystem::path(programPath).filename().stem().string();
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    // An empty program path, or one whose last part is "." or "..", falls back to the shared name.
    if (name.empty() || name == "." || name == "..") {
        name = "MARVEND";
    }
    return {configDir / "MARVEND.INI", configDir / (name + ".INI")};
}

bool IsYesWord(std::string_view stored) {
    // Only the first four characters count, matching what ReadFlag keeps: "YESX" is cut to "YESX"
    // and is not "YES", while "NO" and any other word mean off.
    return stored.substr(0, kWordBuffer - 1) == kYes;
}

Settings ReadSettingsFrom(const Profile& marvendIni, const Profile& appProfile) {
    Settings s;
    s.controls3D = ReadFlag(marvendIni, kSettings, "Controls3D", true);
    s.iconFont.face = marvendIni.ReadString(kFont, "Face", "MS Sans Serif", kFaceBuffer);
    s.iconFont.height = ReadSigned16(marvendIni, kFont, "Height", -11);
    s.iconFont.italic = ReadFlag(marvendIni, kFont, "Italic", false);
    s.iconFont.weight = ReadFlag(marvendIni, kFont, "Bold", false) ? 700 : 400;
    s.timeUpdateInterval = ReadClamped(marvendIni, kSettings, "TimeUpdateInterval", 5, 60);
    s.alwaysOnTop = ReadFlag(marvendIni, kOptions, "AlwaysOnTop", false);
    s.deleteAfterExecute = ReadFlag(marvendIni, kOptions, "DeleteAfterExecute", false);
    s.displayDate = ReadFlag(marvendIni, kOptions, "DisplayDate", true);
    s.printLog = ReadFlag(marvendIni, kOptions, "PrintLog", false);
    s.loadOnStartup = ReadFlag(marvendIni, kOptions, "LoadOnStartup", true);
    s.hideIcon = ReadFlag(marvendIni, kOptions, "HideIcon", false);
    s.groupRefreshRate = ReadClamped(marvendIni, kSettings, "GroupRefreshRate", 15, 59);
    s.restartCommand = marvendIni.ReadString(kSettings, "RestartCommand", "", kPathBuffer);
    s.rebootCommand = marvendIni.ReadString(kSettings, "RebootCommand", "", kPathBuffer);
    s.notify = ReadFlag(marvendIni, kSettings, "Notify", true);
    // Unlike ReadClamped, an out-of-range value is not pulled to the bound: -3 or anything above
    // kCatchUpMinutesMax turns catching up off (0).
    const std::int32_t catchUp = marvendIni.ReadInt(kSettings, "CatchUpMinutes", 0);
    s.catchUpMinutes =
        catchUp >= 0 && catchUp <= kCatchUpMinutesMax ? static_cast<std::uint16_t>(catchUp) : 0;
    s.privateFile = ReadRememberedFile(marvendIni, "PrivateFile");
    s.groupFile = ReadRememberedFile(marvendIni, "GroupFile");
    // The window's place comes from the program-named profile, while every other setting comes
    // from MARVEND.INI.
    s.window.x = ReadSigned16(appProfile, kOptions, "X", 10);
    s.window.y = ReadSigned16(appProfile, kOptions, "Y", 10);
    s.window.width = ReadSigned16(appProfile, kOptions, "Width", 600);
    s.window.height = ReadSigned16(appProfile, kOptions, "Height", 400);
    return s;
}

Settings ReadSettings(const SettingsPaths& paths, std::vector<std::string>* problems) {
    LoadedProfile ini = LoadProfile(paths.marvendIni);
    // With one shared path the second load is skipped and the result copied. The second problem
    // message is then skipped too, so one unreadable file is reported once.
    LoadedProfile app = paths.appProfile == paths.marvendIni ? ini : LoadProfile(paths.appProfile);
    if (problems != nullptr) {
        if (ini.outcome == ProfileLoad::Unreadable) {
            problems->push_back(ini.message + "; the default settings are used.");
        }
        if (paths.appProfile != paths.marvendIni && app.outcome == ProfileLoad::Unreadable) {
            problems->push_back(app.message + "; the default window place is used.");
        }
    }
    return ReadSettingsFrom(ini.profile, app.profile);
}

std::string_view OptionKeyName(OptionKey key) {
    switch (key) {
        case OptionKey::AlwaysOnTop:
            return "AlwaysOnTop";
        case OptionKey::DeleteAfterExecute:
            return "DeleteAfterExecute";
        case OptionKey::DisplayDate:
            return "DisplayDate";
        case OptionKey::PrintLog:
            return "PrintLog";
        case OptionKey::LoadOnStartup:
            return "LoadOnStartup";
        case OptionKey::HideIcon:
            return "HideIcon";
    }
    return {};
}

WriteStatus WriteOptionFlag(const SettingsPaths& paths, OptionKey key, bool on) {
    return WriteProfileEntries(paths.marvendIni, {{kOptions, OptionKeyName(key), Word(on)}});
}

WriteStatus ToggleOption(const SettingsPaths& paths, OptionKey key, std::int16_t& field) {
    // Any value other than 1, including stray ones such as 2, toggles to 1. The field changes even
    // when the write then fails.
    field = field == 1 ? 0 : 1;
    return WriteOptionFlag(paths, key, field == 1);
}

WriteStatus WriteNotifyFlag(const SettingsPaths& paths, bool on) {
    return WriteProfileEntries(paths.marvendIni, {{kSettings, "Notify", Word(on)}});
}

WriteStatus WriteIconFontKeys(const SettingsPaths& paths, const IconFontKeys& font) {
    // All four font keys go through one load and one safe save, so the file never holds a
    // half-updated font. Bold is stored as YES only for a weight of exactly 700.
    return WriteProfileEntries(paths.marvendIni, {{kFont, "Face", font.face},
                                                  {kFont, "Height", std::to_string(font.height)},
                                                  {kFont, "Italic", Word(font.italic)},
                                                  {kFont, "Bold", Word(font.weight == 700)}});
}

WriteStatus WriteCatchUpMinutes(const SettingsPaths& paths, int minutes) {
    return WriteProfileEntries(paths.marvendIni,
                               {{kSettings, "CatchUpMinutes", std::to_string(minutes)}});
}

WriteStatus WriteFileKeys(const SettingsPaths& paths, const std::string& privateFile,
                          const std::string& groupFile) {
    // An empty path is stored as "(none)" rather than an empty value, so ReadRememberedFile maps
    // it back to empty.
    const auto stored = [](const std::string& path) {
        return path.empty() ? std::string(kNoFile) : path;
    };
    return WriteProfileEntries(paths.marvendIni, {{kOptions, "PrivateFile", stored(privateFile)},
                                                  {kOptions, "GroupFile", stored(groupFile)}});
}

WriteStatus WriteWindowKeys(const SettingsPaths& paths, const WindowKeys& window) {
    return WriteProfileEntries(paths.appProfile,
                               {{kOptions, "X", std::to_string(window.x)},
                                {kOptions, "Y", std::to_string(window.y)},
                                {kOptions, "Width", std::to_string(window.width)},
                                {kOptions, "Height", std::to_string(window.height)}});
}

std::optional<WindowKeys> ReadHelpWindowKeys(const SettingsPaths& paths) {
    const LoadedProfile loaded = LoadProfile(paths.appProfile);
    // All four keys must exist; an unreadable or missing file yields an empty profile and so none.
    // The 0 defaults below are therefore never used.
    for (const char* key : {"X", "Y", "Width", "Height"}) {
        if (!loaded.profile.Find(kHelp, key)) {
            return std::nullopt;
        }
    }
    WindowKeys place;
    place.x = ReadSigned16(loaded.profile, kHelp, "X", 0);
    place.y = ReadSigned16(loaded.profile, kHelp, "Y", 0);
    place.width = ReadSigned16(loaded.profile, kHelp, "Width", 0);
    place.height = ReadSigned16(loaded.profile, kHelp, "Height", 0);
    // A stored size of zero or less is treated as no remembered place.
    if (place.width <= 0 || place.height <= 0) {
        return std::nullopt;
    }
    return place;
}

WriteStatus WriteHelpWindowKeys(const SettingsPaths& paths, const WindowKeys& place) {
    return WriteProfileEntries(paths.appProfile, {{kHelp, "X", std::to_string(place.x)},
                                                  {kHelp, "Y", std::to_string(place.y)},
                                                  {kHelp, "Width", std::to_string(place.width)},
                                                  {kHelp, "Height", std::to_string(place.height)}});
}

// Without a locale answer the caller's value stands; otherwise true maps to 1 and false to 0.
std::int16_t Use24HourFrom(std::optional<bool> localeSays24Hour, std::int16_t defaultValue) {
    if (!localeSays24Hour) {
        return defaultValue;
    }
    return *localeSays24Hour ? 1 : 0;
}

bool NoticeConcernsTimeFormat(std::optional<std::string_view> section) {
    // A notice naming no section counts as a possible time-format change. Only the exact spellings
    // "intl" and "Intl" match; "INTL" does not.
    return !section || *section == "intl" || *section == "Intl";
}

}  // namespace marvend
