// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/profile.h"

namespace marvend {

/// Where the settings live: MARVEND.INI and the application profile (the window keys), both in
/// the configuration directory. For the program file "marvend" the application profile is
/// MARVEND.INI itself.
struct SettingsPaths {
    std::filesystem::path marvendIni;
    std::filesystem::path appProfile;
};

/// The two files in `configDir`; the application profile is named after the program file
/// (`programPath`, with or without a directory): its name without extension in upper case, plus
/// ".INI".
SettingsPaths SettingsPathsIn(const std::filesystem::path& configDir, std::string_view programPath);

/// The stored part of the icon clock's font.
struct IconFontKeys {
    std::string face = "MS Sans Serif";  ///< at most 31 characters when read
    std::int16_t height = -11;
    bool italic = false;
    std::int16_t weight = 400;  ///< 700 when Bold is "YES"; written as Bold only when exactly 700
};

/// The window's last normal or maximised place, as the application profile stores it.
struct WindowKeys {
    std::int16_t x = 10;
    std::int16_t y = 10;
    std::int16_t width = 600;
    std::int16_t height = 400;
};

/// Every key of MARVEND.INI and the application profile, with its default. Reading fills all of
/// them at once; the caller uses each at its own step of start-up.
struct Settings {
    // [Settings]
    bool controls3D = true;
    std::uint16_t timeUpdateInterval = 5;  ///< seconds, 1 to 60
    std::uint16_t groupRefreshRate = 15;   ///< minutes, 1 to 59
    /// Command lines launched instead of asking the desktop to end the session or to reboot; empty
    /// means the desktop's own request (for desktops without logind, and for trying items out).
    std::string restartCommand;
    std::string rebootCommand;
    /// Message items and failures also go to the desktop's notification service.
    bool notify = true;
    /// How late a missed item may still be run, 0 to kCatchUpMinutesMax minutes; 0 (also for an
    /// absent key or a value out of range) keeps missed minutes unmade.
    std::uint16_t catchUpMinutes = 0;
    // [Font]
    IconFontKeys iconFont;
    // [Options]
    bool alwaysOnTop = false;
    bool deleteAfterExecute = false;
    bool displayDate = true;
    bool printLog = false;
    bool loadOnStartup = true;
    bool hideIcon = false;
    std::string privateFile;  ///< remembered private schedule; empty when "(none)"
    std::string groupFile;    ///< remembered group schedule; empty when "(none)"
    // [Options] of the application profile
    WindowKeys window;
};

/// Reads every key. Never fails: a missing, empty, unreadable or garbled file, section or key gives
/// the default of that key. A file that exists but cannot be read adds a sentence to `problems`.
Settings ReadSettings(const SettingsPaths& paths, std::vector<std::string>* problems = nullptr);
/// The same from texts already loaded (MARVEND.INI and the application profile).
Settings ReadSettingsFrom(const Profile& marvendIni, const Profile& appProfile);

/// Read with the word rule: on only when the first four characters are exactly "YES".
bool IsYesWord(std::string_view stored);

/// The option flags that a command toggles, each stored in [Options] of MARVEND.INI.
enum class OptionKey {
    AlwaysOnTop,
    DeleteAfterExecute,
    DisplayDate,
    PrintLog,
    LoadOnStartup,
    HideIcon
};
/// The key's name in the file ("DeleteAfterExecute", ...).
std::string_view OptionKeyName(OptionKey key);

/// Writes one option flag as "YES" or "NO".
WriteStatus WriteOptionFlag(const SettingsPaths& paths, OptionKey key, bool on);
/// A toggle command: flips `field` and writes its key at once. Nothing else happens.
WriteStatus ToggleOption(const SettingsPaths& paths, OptionKey key, std::int16_t& field);

/// [Settings] Notify as "YES" or "NO" (the Notifications command).
WriteStatus WriteNotifyFlag(const SettingsPaths& paths, bool on);

/// [Font] Face, Height, Italic, Bold, in that order (the Icon Font command).
WriteStatus WriteIconFontKeys(const SettingsPaths& paths, const IconFontKeys& font);
/// [Settings] CatchUpMinutes (the Run Missed Items command).
WriteStatus WriteCatchUpMinutes(const SettingsPaths& paths, int minutes);
/// [Options] PrivateFile and GroupFile; an empty path is written as "(none)".
WriteStatus WriteFileKeys(const SettingsPaths& paths, const std::string& privateFile,
                          const std::string& groupFile);
/// X, Y, Width, Height in [Options] of the application profile.
WriteStatus WriteWindowKeys(const SettingsPaths& paths, const WindowKeys& window);

/// Where the help window was when it was last closed: [Help] X, Y, Width and Height in the
/// application profile. None before the first close, or when a key is missing or a size is not
/// positive (the window then takes its first place again).
std::optional<WindowKeys> ReadHelpWindowKeys(const SettingsPaths& paths);
WriteStatus WriteHelpWindowKeys(const SettingsPaths& paths, const WindowKeys& place);

/// The 12/24-hour preference. `localeSays24Hour` is what the locale tells (none when it tells
/// nothing); without an answer, creation starts on the 12-hour clock and a re-read after a
/// time-format change notice gives the 24-hour clock.
inline constexpr std::int16_t kUse24HourDefaultAtCreation = 0;
inline constexpr std::int16_t kUse24HourDefaultOnChange = 1;
std::int16_t Use24HourFrom(std::optional<bool> localeSays24Hour, std::int16_t defaultValue);

/// Whether a settings-change notice concerns the time format: it names no section, or exactly
/// "intl" or "Intl".
bool NoticeConcernsTimeFormat(std::optional<std::string_view> section);

}  // namespace marvend
