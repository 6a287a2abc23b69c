// SPDX-License-Identifier: MIT
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "support/core_rig.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A start with no settings file must produce every default and write nothing.
TEST(Creation, FirstStartWithoutSettingsFileGivesEveryDefault) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    const MainWindowState& s = rig.state;

    // The timer period is in seconds, five by default.
    EXPECT_EQ(rig.host.timerPeriod, 5);
    EXPECT_EQ(s.lastTick, rig.clock.Now());
    EXPECT_EQ(s.iconLogFont, DefaultIconFont());
    EXPECT_EQ(s.iconLogFont.faceName, "MS Sans Serif");
    EXPECT_EQ(s.iconLogFont.height, -11);
    EXPECT_EQ(s.iconLogFont.weight, 400);
    EXPECT_EQ(s.groupRefreshMinutes, 15);
    EXPECT_TRUE(s.displayDate);
    EXPECT_TRUE(s.loadOnStartup);
    EXPECT_FALSE(s.deleteAfterExecute || s.printLog || s.hideIcon || s.alwaysOnTop);
    EXPECT_FALSE(s.groupMode || s.displayGroup || s.supervisor);
    EXPECT_FALSE(s.privateModified || s.groupModified);
    EXPECT_FALSE(s.use24Hour);  // the desktop said nothing: 12-hour at creation
    // The default window is 600 by 400 pixels, placed at 10, 10.
    EXPECT_EQ(s.windowRect, (WindowRect{10, 10, 610, 410}));
    EXPECT_EQ(s.activeList, kPrivateListActive);
    // The metrics of the scripted screen: 16-pixel font, 7-pixel average width, 96 dpi.
    EXPECT_EQ(s.listTop, 80);
    EXPECT_EQ(s.marginX, 24);
    EXPECT_EQ(s.marginY, 24);
    // charWidthX2 holds twice the average width of 7 pixels.
    EXPECT_EQ(s.charWidthX2, 14);
    EXPECT_EQ(s.charHeight, 16);
    // The files of the command line come first, then the remembered ones.
    EXPECT_THAT(rig.files.calls, ElementsAre("command-line:", "remembered-private",
                                             "remembered-group", "offer-kept"));
    EXPECT_THAT(rig.host.Dialogue(), IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(rig.paths.marvendIni)) << "starting writes nothing";
}

// Each row gives an ini text with the timer period and the refresh minutes it must produce. The
// rows show the period held to 1 to 60 and the refresh to 1 to 59, and a missing refresh key keeps
// 15.
TEST(Creation, StrangeAndExtremeSettings) {
    struct Case {
        const char* ini;
        int timer;
        int refresh;
    };
    const Case cases[] = {
        {"[Settings]\nTimeUpdateInterval=0\nGroupRefreshRate=0\n", 1, 1},
        {"[Settings]\nTimeUpdateInterval=61\nGroupRefreshRate=60\n", 60, 59},
        {"[Settings]\nTimeUpdateInterval=60\nGroupRefreshRate=59\n", 60, 59},
        // A present key without digits reads as 0, like the profile service.
        {"[Settings]\nTimeUpdateInterval=garbage\n", 1, 15},
    };
    for (const Case& c : cases) {
        // A fresh rig for each row keeps settings from leaking between rows.
        CoreRig rig;
        rig.WriteIni(c.ini);
        ASSERT_TRUE(rig.core.Create({}).ok);
        EXPECT_EQ(rig.host.timerPeriod, c.timer) << c.ini;
        // The host's timer and the core's own value have to agree.
        EXPECT_EQ(rig.core.timerPeriodSeconds(), c.timer) << c.ini;
        EXPECT_EQ(rig.state.groupRefreshMinutes, c.refresh) << c.ini;
    }
}

// A flag is on only when its value is exactly "YES". "yes", "Yes", "YESS" and "1" all read as off,
// even for DisplayDate and LoadOnStartup, which default to on.
TEST(Creation, FlagWordsAreYesExactly) {
    CoreRig rig;
    rig.WriteIni(
        "[Options]\nDisplayDate=yes\nLoadOnStartup=YESS\nPrintLog=YES\nHideIcon=1\n"
        "DeleteAfterExecute=Yes\nAlwaysOnTop=YES\n");
    ASSERT_TRUE(rig.core.Create({}).ok);
    EXPECT_FALSE(rig.state.displayDate);
    EXPECT_FALSE(rig.state.loadOnStartup);
    EXPECT_TRUE(rig.state.printLog);
    EXPECT_FALSE(rig.state.hideIcon);
    EXPECT_FALSE(rig.state.deleteAfterExecute);
    EXPECT_TRUE(rig.state.alwaysOnTop);
    // LoadOnStartup off: no remembered file is opened.
    EXPECT_THAT(rig.files.calls, ElementsAre("command-line:", "offer-kept"));
}

TEST(Creation, IconFontFromSettings) {
    CoreRig rig;
    // The 40-character face name is cut to 31 characters, and Bold=YES gives weight 700.
    rig.WriteIni("[Font]\nFace=" + std::string(40, 'F') +
                 "\nHeight=-24\nItalic=YES\nBold=YES\n[Options]\nX=-5\nY=20\nWidth=300\n"
                 "Height=200\n");
    ASSERT_TRUE(rig.core.Create({}).ok);
    EXPECT_EQ(rig.state.iconLogFont.faceName, std::string(31, 'F'));
    EXPECT_EQ(rig.state.iconLogFont.height, -24);
    EXPECT_EQ(rig.state.iconLogFont.italic, 1);
    EXPECT_EQ(rig.state.iconLogFont.weight, 700);
    EXPECT_EQ(rig.state.iconLogFont.pitchAndFamily, 0x22);
    // [Font] Height and the window's Height are two keys.
    EXPECT_EQ(rig.state.windowRect, (WindowRect{-5, 20, 295, 220}));
}

TEST(Creation, LocaleDecidesTheClockForm) {
    CoreRig rig;
    // The host reports a 24-hour locale, and creation follows it.
    rig.host.locale24Hour = true;
    ASSERT_TRUE(rig.core.Create({}).ok);
    EXPECT_TRUE(rig.state.use24Hour);
}

TEST(Creation, CommandLineFileWinsOverTheRememberedOneOfItsKind) {
    CoreRig rig;
    // The effect stands for opening the command-line file, which sets the private file; the
    // remembered private file is then skipped, and only the remembered group file is opened.
    rig.files.effects.emplace_back("command-line", [&] { rig.state.privateFile = "p.mvd"; });
    ASSERT_TRUE(rig.core.Create({"p.mvd"}).ok);
    EXPECT_THAT(rig.files.calls,
                ElementsAre("command-line:p.mvd", "remembered-group", "offer-kept"));

    CoreRig group;
    // Here the command-line file becomes the group file, so the remembered private file is the one
    // still opened.
    group.files.effects.emplace_back("command-line", [&] { group.state.groupFile = "g.mvd"; });
    ASSERT_TRUE(group.core.Create({"g.mvd"}).ok);
    EXPECT_THAT(group.files.calls,
                ElementsAre("command-line:g.mvd", "remembered-private", "offer-kept"));
}

// Creation fails before any file is opened, so the timer has to start before files are touched.
TEST(Creation, FailsWhenTheTimerCannotStart) {
    CoreRig rig;
    rig.host.timerCanStart = false;
    EXPECT_FALSE(rig.core.Create({"p.mvd"}).ok);
    EXPECT_THAT(rig.files.calls, IsEmpty());
}

TEST(Closing, AsksPrivateThenGroupAndNoWritesNothing) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    rig.files.calls.clear();
    rig.state.privateModified = true;
    rig.state.groupModified = true;
    // Yes to the private question and no to the group one cancel the close.
    rig.host.yesNoAnswers = {true, false};

    // A cancelled close writes neither files nor settings, keeps the timer running and does not
    // end the program.
    EXPECT_FALSE(rig.core.Close());
    EXPECT_THAT(rig.host.Dialogue(),
                ElementsAre("ask:Marvend|Private file modified.  Close anyway?",
                            "ask:Marvend|Group file modified.  Close anyway?"));
    EXPECT_THAT(rig.files.calls, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(rig.paths.marvendIni));
    EXPECT_FALSE(rig.core.destroyed());
    EXPECT_TRUE(rig.host.timerRunning);
    EXPECT_THAT(rig.host.EventsStartingWith("end-program"), IsEmpty());

    // No to the first question asks no second one.
    rig.host.events.clear();
    // No to the first question ends the close at once.
    rig.host.yesNoAnswers = {false};
    EXPECT_FALSE(rig.core.Close());
    EXPECT_THAT(rig.host.Dialogue(),
                ElementsAre("ask:Marvend|Private file modified.  Close anyway?"));
}

TEST(Closing, WithoutChangesWritesFileAndWindowKeysAndEnds) {
    CoreRig rig;
    // The ";" line tests that writing keeps lines the program does not own.
    rig.WriteIni("; kept\n[Options]\nPrintLog=YES\n");
    ASSERT_TRUE(rig.core.Create({}).ok);
    rig.state.privateList.AddItem(EveryMinuteItem("a"));
    // A window rectangle of 30, 40, 530, 340 is stored as width 500 and height 300.
    rig.core.OnWindowRectChanged({30, 40, 530, 340});
    rig.files.calls.clear();

    EXPECT_TRUE(rig.core.Close());
    EXPECT_THAT(rig.host.Dialogue(), IsEmpty());
    // The only file call is the write of the file keys; the settings are written through the
    // paths.
    EXPECT_THAT(rig.files.calls, ElementsAre("write-file-keys"));
    const Settings written = ReadSettings(rig.paths);
    EXPECT_EQ(written.window.x, 30);
    EXPECT_EQ(written.window.y, 40);
    EXPECT_EQ(written.window.width, 500);
    EXPECT_EQ(written.window.height, 300);
    EXPECT_TRUE(written.printLog);
    EXPECT_NE(rig.IniText().find("; kept"), std::string::npos);
    EXPECT_TRUE(rig.core.destroyed());
    // A finished close destroys the core, empties the lists, stops the timer and ends the program.
    EXPECT_TRUE(rig.state.privateList.empty());
    EXPECT_FALSE(rig.host.timerRunning);
    EXPECT_THAT(rig.host.EventsStartingWith("end-program"), ElementsAre("end-program"));
}

TEST(Closing, YesToBothDiscardsAndWrites) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    rig.files.calls.clear();
    rig.state.privateModified = true;
    rig.state.groupModified = true;
    rig.host.yesNoAnswers = {true, true};
    // Yes to both questions drops the changes, and the close goes on to write the settings.
    EXPECT_TRUE(rig.core.Close());
    EXPECT_THAT(rig.files.calls, ElementsAre("write-file-keys"));
    EXPECT_TRUE(std::filesystem::exists(rig.paths.marvendIni));
}

TEST(Closing, MinimisedMovesAreNotRemembered) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    // While the window is minimised, moves leave the remembered rectangle alone.
    rig.host.minimised = true;
    rig.core.OnWindowRectChanged({0, 0, 32, 32});
    EXPECT_EQ(rig.state.windowRect, (WindowRect{10, 10, 610, 410}));
}

TEST(EndOfSession, SameQuestionsButTheWindowStays) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    rig.files.calls.clear();
    rig.state.groupModified = true;

    // No to the question refuses the end of the session and writes nothing.
    rig.host.yesNoAnswers = {false};
    EXPECT_FALSE(rig.core.QueryEndSession());
    EXPECT_THAT(rig.files.calls, IsEmpty());
    EXPECT_FALSE(std::filesystem::exists(rig.paths.marvendIni));

    rig.host.yesNoAnswers = {true};
    EXPECT_TRUE(rig.core.QueryEndSession());
    EXPECT_THAT(rig.files.calls, ElementsAre("write-file-keys"));
    EXPECT_TRUE(std::filesystem::exists(rig.paths.marvendIni));
    // An accepted end of session writes the settings but keeps the window, the core and the timer.
    EXPECT_FALSE(rig.core.destroyed());
    EXPECT_TRUE(rig.host.timerRunning);
    EXPECT_THAT(rig.host.EventsStartingWith("end-program"), IsEmpty());
}

TEST(Creation, AnUnreadableSettingsFileIsReportedAndGivesTheDefaults) {
    CoreRig rig;
    // A directory in place of the settings file makes the read fail.
    std::filesystem::create_directories(rig.paths.marvendIni);
    ASSERT_TRUE(rig.core.Create({}).ok);
    // The failure is reported once, and creation goes on with the defaults.
    ASSERT_EQ(rig.host.Dialogue().size(), 1u);
    EXPECT_TRUE(rig.host.Dialogue()[0].starts_with("message:marvend|"));
    EXPECT_NE(rig.host.Dialogue()[0].find("default settings"), std::string::npos);
    EXPECT_TRUE(rig.state.loadOnStartup);
}

TEST(Closing, ASettingsFileThatCannotBeWrittenIsReported) {
    CoreRig rig;
    ASSERT_TRUE(rig.core.Create({}).ok);
    // A directory where the settings file should be: the write cannot succeed.
    std::filesystem::create_directory(rig.paths.marvendIni);
    // Close still succeeds; the failed write only produces one message.
    EXPECT_TRUE(rig.core.Close());
    ASSERT_EQ(rig.host.Dialogue().size(), 1u);
    EXPECT_TRUE(rig.host.Dialogue()[0].starts_with("message:marvend|Cannot write the settings"));
}

}  // namespace
}  // namespace marvend
