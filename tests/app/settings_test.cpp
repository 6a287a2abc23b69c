// SPDX-License-Identifier: MIT
#include "app/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace marvend {
namespace {

// The same text serves as both the MARVEND.INI profile and the application profile, so window keys
// in [Options] are read from it too.
Settings FromIni(const std::string& text) {
    return ReadSettingsFrom(Profile(text), Profile(text));
}

TEST(Settings, NoFileGivesEveryDefault) {
    TempDir dir;
    std::vector<std::string> problems;
    // The directory is empty: a missing file reports no problem and every field takes its default.
    const Settings s = ReadSettings(SettingsPathsIn(dir.path(), "marvend"), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(s.controls3D);
    EXPECT_EQ(s.timeUpdateInterval, 5);
    EXPECT_EQ(s.groupRefreshRate, 15);
    EXPECT_EQ(s.iconFont.face, "MS Sans Serif");
    EXPECT_EQ(s.iconFont.height, -11);
    EXPECT_FALSE(s.iconFont.italic);
    EXPECT_EQ(s.iconFont.weight, 400);
    EXPECT_FALSE(s.alwaysOnTop);
    EXPECT_FALSE(s.deleteAfterExecute);
    EXPECT_TRUE(s.displayDate);
    EXPECT_FALSE(s.printLog);
    EXPECT_TRUE(s.loadOnStartup);
    EXPECT_FALSE(s.hideIcon);
    EXPECT_EQ(s.privateFile, "");
    EXPECT_EQ(s.groupFile, "");
    EXPECT_EQ(s.restartCommand, "");
    EXPECT_EQ(s.rebootCommand, "");
    EXPECT_TRUE(s.notify);
    EXPECT_EQ(s.window.x, 10);
    EXPECT_EQ(s.window.y, 10);
    EXPECT_EQ(s.window.width, 600);
    EXPECT_EQ(s.window.height, 400);
}

TEST(Settings, OnlyTheExactWordYesInTheFirstFourCharactersIsOn) {
    struct Case {
        const char* stored;
        // Whether the stored text must read as on. Only upper-case YES counts. "YES " qualifies
        // because trailing spaces are trimmed, but "YESx", "YESS", "Yes" and "1" do not.
        bool on;
    } cases[] = {{"YES", true},  {"YESx", false}, {"YES ", true}, {"YESS", false}, {"yes", false},
                 {"Yes", false}, {"1", false},    {"", false},    {"NO", false},   {"Y", false}};
    for (const auto& c : cases) {
        // The same text goes into every boolean key under [Settings], [Options] and [Font], so one
        // table row checks each reader.
        const Settings s = FromIni(std::string("[Settings]\nControls3D=") + c.stored +
                                   "\nNotify=" + c.stored + "\n[Options]\nDisplayDate=" + c.stored +
                                   "\nLoadOnStartup=" + c.stored + "\nPrintLog=" + c.stored +
                                   "\n[Font]\nBold=" + c.stored + "\nItalic=" + c.stored + "\n");
        EXPECT_EQ(s.controls3D, c.on) << c.stored;
        EXPECT_EQ(s.displayDate, c.on) << c.stored;
        EXPECT_EQ(s.loadOnStartup, c.on) << c.stored;
        EXPECT_EQ(s.printLog, c.on) << c.stored;
        EXPECT_EQ(s.notify, c.on) << c.stored;
        EXPECT_EQ(s.iconFont.italic, c.on) << c.stored;
        // Bold has no field of its own: on gives weight 700, off gives 400.
        EXPECT_EQ(s.iconFont.weight, c.on ? 700 : 400) << c.stored;
    }
}

TEST(Settings, PeriodsAreClampedToTheirRanges) {
    struct Case {
        const char* stored;
        int interval;
        // TimeUpdateInterval lands in 1..60 and GroupRefreshRate in 1..59. Text that isn't a
        // number parses as 0 and rises to 1. "12 seconds" gives 12 because parsing stops at the
        // space. Negative and overflowing values end at the top of the range, as the "-1" row
        // shows with 60 and 59.
        int refresh;
    } cases[] = {
        {"0", 1, 1},
        {"1", 1, 1},
        {"30", 30, 30},
        {"59", 59, 59},
        {"60", 60, 59},
        {"61", 60, 59},
        {"abc", 1, 1},
        {"", 1, 1},
        {"-1", 60, 59},
        {"65536", 60, 59},
        {"99999999999", 60, 59},
        {"-99999999999", 60, 59},
        {"12 seconds", 12, 12},
    };
    for (const auto& c : cases) {
        const Settings s = FromIni(std::string("[Settings]\nTimeUpdateInterval=") + c.stored +
                                   "\nGroupRefreshRate=" + c.stored + "\n");
        EXPECT_EQ(s.timeUpdateInterval, c.interval) << c.stored;
        EXPECT_EQ(s.groupRefreshRate, c.refresh) << c.stored;
    }
}

TEST(Settings, CatchUpMinutesOutOfRangeIsOff) {
    const struct {
        const char* stored;
        // Values from 1 to 1440 are kept. Anything else, including 0, negatives, non-numbers and
        // overflow, gives 0, which turns catch-up off.
        int minutes;
    } cases[] = {{"30", 30}, {"1440", 1440}, {"1441", 0},        {"0", 0},          {"-5", 0},
                 {"abc", 0}, {"", 0},        {"45 minutes", 45}, {"99999999999", 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(
            FromIni(std::string("[Settings]\nCatchUpMinutes=") + c.stored + "\n").catchUpMinutes,
            c.minutes)
            << c.stored;
    }
    // With no key at all the result is 0 as well.
    EXPECT_EQ(FromIni("").catchUpMinutes, 0);
}

TEST(Settings, TextsAreCutAndNoneMeansNoFile) {
    const Settings s = FromIni("[Font]\nFace=" + std::string(40, 'A') + "\nHeight=-24\n" +
                               "[Options]\nPrivateFile=(none)\nGroupFile=(NONE)\n");
    // The 40-character face is cut to 31, the 32-byte read less its terminator.
    EXPECT_EQ(s.iconFont.face, std::string(31, 'A'));
    EXPECT_EQ(s.iconFont.height, -24);
    // "(none)" in PrivateFile reads as no file.
    EXPECT_EQ(s.privateFile, "");
    // The match is case-sensitive, so "(NONE)" stays as a file name.
    EXPECT_EQ(s.groupFile, "(NONE)");
    const Settings longPath = FromIni("[Options]\nPrivateFile=/" + std::string(300, 'p') + "\n");
    // The slash and 300 letters, 301 characters in all, are cut to 254.
    EXPECT_EQ(longPath.privateFile.size(), 254u);
}

TEST(Settings, RestartAndRebootCommandsReplaceTheDesktopRequests) {
    const Settings s = FromIni(
        "[settings]\nrestartcommand=loginctl terminate-user me\n"
        "RebootCommand=/usr/local/bin/safe-reboot --now\n");
    // Lower-case section and key names still find both commands, and each value keeps its inner
    // spaces.
    EXPECT_EQ(s.restartCommand, "loginctl terminate-user me");
    EXPECT_EQ(s.rebootCommand, "/usr/local/bin/safe-reboot --now");
}

TEST(Settings, WindowKeysComeFromTheApplicationProfileAndSaturateAt16Bits) {
    const Profile ini("[Options]\nX=1\nY=2\nWidth=3\nHeight=4\n");
    const Profile app("[options]\nx=-20\nWidth=99999\nHeight=-99999\n");
    // ini holds different window values; none of them may be used, because window keys come only
    // from app.
    const Settings s = ReadSettingsFrom(ini, app);
    EXPECT_EQ(s.window.x, -20);
    // Y is absent from app, so it takes the default 10, not the 2 in ini.
    EXPECT_EQ(s.window.y, 10);
    // 99999 saturates to the int16 maximum 32767, and -99999 to the minimum -32768.
    EXPECT_EQ(s.window.width, 32767);
    EXPECT_EQ(s.window.height, -32768);
}

TEST(Settings, ApplicationProfileIsNamedAfterTheProgramFile) {
    struct Case {
        const char* program;
        // The expected name is the program file's name without its directory and extension,
        // upper-cased, plus ".INI". An empty program name gives MARVEND.INI.
        const char* profile;
    } cases[] = {{"marvend", "MARVEND.INI"},
                 {"/usr/bin/marvend", "MARVEND.INI"},
                 {"./sched.bin", "SCHED.INI"},
                 {"Marvend-Test", "MARVEND-TEST.INI"},
                 {"", "MARVEND.INI"}};
    for (const auto& c : cases) {
        const SettingsPaths paths = SettingsPathsIn("/cfg", c.program);
        // MARVEND.INI keeps its fixed name whatever the program is called.
        EXPECT_EQ(paths.marvendIni, "/cfg/MARVEND.INI");
        EXPECT_EQ(paths.appProfile, std::filesystem::path("/cfg") / c.profile) << c.program;
    }
}

TEST(Settings, WritersStoreTheirKeysAndReadBack) {
    TempDir dir;
    // The program "/opt/other" gives the application profile the name OTHER.INI, so it stays apart
    // from MARVEND.INI in the checks below.
    const SettingsPaths paths = SettingsPathsIn(dir.path(), "/opt/other");
    std::ofstream(paths.marvendIni) << "; keep me\n[Settings]\nTimeUpdateInterval=7\n";

    std::int16_t printLog = 0;
    // ToggleOption flips the field in memory and stores YES or NO to match. From 0 it becomes 1,
    // and the file then reads as on.
    ASSERT_TRUE(ToggleOption(paths, OptionKey::PrintLog, printLog).ok);
    EXPECT_EQ(printLog, 1);
    EXPECT_TRUE(ReadSettings(paths).printLog);
    ASSERT_TRUE(ToggleOption(paths, OptionKey::PrintLog, printLog).ok);
    // The second toggle brings the field back to 0, which is why the file below holds PrintLog=NO.
    EXPECT_EQ(printLog, 0);
    EXPECT_FALSE(ReadSettings(paths).printLog);

    // Italic is on and the weight is 600, which is written as Bold=NO.
    ASSERT_TRUE(WriteIconFontKeys(paths, {"Arial", -32, true, 600}).ok);
    // An empty group file is stored as "(none)", which reads back as empty further down.
    ASSERT_TRUE(WriteFileKeys(paths, "/home/me/work.mvd", "").ok);
    ASSERT_TRUE(WriteWindowKeys(paths, {-4, 20, 800, 500}).ok);
    // Each writer appends its missing section after a blank line; the comment and [Settings] lines
    // stay untouched.
    EXPECT_EQ(TempDir::ReadFile(paths.marvendIni),
              "; keep me\n[Settings]\nTimeUpdateInterval=7\n\n[Options]\nPrintLog=NO\n"
              "PrivateFile=/home/me/work.mvd\nGroupFile=(none)\n\n[Font]\nFace=Arial\n"
              "Height=-32\nItalic=YES\nBold=NO\n");
    // The window keys go to the application profile only.
    EXPECT_EQ(TempDir::ReadFile(paths.appProfile),
              "[Options]\nX=-4\nY=20\nWidth=800\nHeight=500\n");

    const Settings s = ReadSettings(paths);
    EXPECT_EQ(s.timeUpdateInterval, 7);
    EXPECT_EQ(s.iconFont.face, "Arial");
    EXPECT_EQ(s.iconFont.weight, 400);  // 600 is not stored as bold
    EXPECT_EQ(s.privateFile, "/home/me/work.mvd");
    EXPECT_EQ(s.groupFile, "");
    EXPECT_EQ(s.window.x, -4);
    EXPECT_EQ(s.window.width, 800);
}

TEST(Settings, HelpWindowPlaceIsKeptBesideTheWindowsAndNeedsEveryKey) {
    TempDir dir;
    const SettingsPaths paths = SettingsPathsIn(dir.path(), "/opt/other");
    // No application profile exists yet, so no help window place is found.
    EXPECT_FALSE(ReadHelpWindowKeys(paths));
    ASSERT_TRUE(WriteWindowKeys(paths, {-4, 20, 800, 500}).ok);
    ASSERT_TRUE(WriteHelpWindowKeys(paths, {300, -2, 640, 480}).ok);
    // [Help] follows [Options] in the same application profile.
    EXPECT_EQ(TempDir::ReadFile(paths.appProfile),
              "[Options]\nX=-4\nY=20\nWidth=800\nHeight=500\n\n[Help]\nX=300\nY=-2\n"
              "Width=640\nHeight=480\n");
    const std::optional<WindowKeys> kept = ReadHelpWindowKeys(paths);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->x, 300);
    EXPECT_EQ(kept->y, -2);
    EXPECT_EQ(kept->width, 640);
    EXPECT_EQ(kept->height, 480);
    // The [Help] keys leave the main window's [Options] keys alone.
    EXPECT_EQ(ReadSettings(paths).window.width, 800);

    // The rows lack Height, have a zero width, or have a negative height, and each of these faults
    // discards the whole place.
    for (const char* damaged :
         {"[Help]\nX=1\nY=2\nWidth=300\n", "[Help]\nX=1\nY=2\nWidth=0\nHeight=200\n",
          "[Help]\nX=1\nY=2\nWidth=300\nHeight=-5\n"}) {
        // Each row truncates and rewrites the application profile.
        std::ofstream(paths.appProfile) << damaged;
        EXPECT_FALSE(ReadHelpWindowKeys(paths)) << damaged;
    }
}

TEST(Settings, ToggleTreatsAnyValueButOneAsOff) {
    TempDir dir;
    const SettingsPaths paths = SettingsPathsIn(dir.path(), "marvend");
    std::int16_t field = 5;
    // 5 is not 1, so it counts as off and the toggle turns it on.
    ToggleOption(paths, OptionKey::HideIcon, field);
    EXPECT_EQ(field, 1);
    // The file is created holding only this section and key.
    EXPECT_EQ(TempDir::ReadFile(paths.marvendIni), "[Options]\nHideIcon=YES\n");
}

TEST(Settings, UnreadableFileGivesDefaultsWithAMessage) {
    TempDir dir;
    const SettingsPaths paths = SettingsPathsIn(dir.path(), "marvend");
    // A directory at the MARVEND.INI path can't be read as a profile.
    std::filesystem::create_directory(paths.marvendIni);
    std::vector<std::string> problems;
    const Settings s = ReadSettings(paths, &problems);
    EXPECT_EQ(s.timeUpdateInterval, 5);
    // Exactly one problem is reported, while values such as the interval of 5 fall back to their
    // defaults.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("default settings"), std::string::npos);
}

TEST(Settings, TimeFormatPreferenceAndItsNotices) {
    // A stored value wins over either default.
    EXPECT_EQ(Use24HourFrom(true, kUse24HourDefaultAtCreation), 1);
    EXPECT_EQ(Use24HourFrom(false, kUse24HourDefaultOnChange), 0);
    // With no stored value, the default passed in decides: the creation default yields 0 and the
    // change default yields 1.
    EXPECT_EQ(Use24HourFrom(std::nullopt, kUse24HourDefaultAtCreation), 0);
    EXPECT_EQ(Use24HourFrom(std::nullopt, kUse24HourDefaultOnChange), 1);

    // A notice that carries no name counts as being about the time format.
    EXPECT_TRUE(NoticeConcernsTimeFormat(std::nullopt));
    EXPECT_TRUE(NoticeConcernsTimeFormat("intl"));
    EXPECT_TRUE(NoticeConcernsTimeFormat("Intl"));
    // Only "intl" in lower case or capitalised matches; "INTL" and the empty name do not.
    EXPECT_FALSE(NoticeConcernsTimeFormat("INTL"));
    EXPECT_FALSE(NoticeConcernsTimeFormat("windows"));
    EXPECT_FALSE(NoticeConcernsTimeFormat(""));
}

}  // namespace
}  // namespace marvend
