// SPDX-License-Identifier: MIT
#include "engine/action_executor.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "engine/due_pass.h"
#include "engine/log_file.h"
#include "support/fake_execution_host.h"
#include "support/fake_launcher.h"
#include "support/fake_power.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

// Functions, since the zone is pinned only once main runs.
CalendarTime Nine30() {
    // The time is 09:30:00 local, logged as "03/05 09:30"; Tick is ten seconds later and in the
    // same minute, so items built at Nine30 are due at Tick.
    return FromLocal(1993, 3, 5, 9, 30, 0);
}
CalendarTime Tick() {
    return FromLocal(1993, 3, 5, 9, 30, 10);
}

// Both times given to MarvendEvent are Nine30; the action kind, show command, text and working
// directory are the only things that vary between items.
std::unique_ptr<MarvendEvent> DueItem(ActionKind action, std::string text,
                                      std::string workingDir = "",
                                      std::uint16_t show = kShowNormal) {
    return std::make_unique<MarvendEvent>(Nine30(), 0, 0, Nine30(), 0,
                                          static_cast<std::uint16_t>(action), show, 0,
                                          std::move(text), std::move(workingDir));
}

class ActionExecutorTest : public testing::Test {
  protected:
    // The executor shares the fixture's fakes and error stream, so a test reads launcher.calls,
    // host.events, power.requests and errors after a pass.
    ActionExecutor MakeExecutor(std::string logPath) {
        return ActionExecutor(launcher, host, power, std::move(logPath), errors);
    }

    TempDir dir;
    FakeLauncher launcher;
    FakeExecutionHost host;
    FakePower power;
    std::ostringstream errors;
};

TEST_F(ActionExecutorTest, CommandLinesAreLaunchedAndLoggedInListOrder) {
    MarvendEventList list;
    list.AddItem(DueItem(ActionKind::CommandLine, "notepad c:\\autoexec.bat", "/srv", 6));
    list.AddItem(DueItem(ActionKind::CommandLine, "clock", "", kShowHidden));
    // The first launch returns 2, which is logged as "   Error: code 2" and notified as "program
    // was not found"; 42 counts as started and adds nothing after the log line.
    launcher.results = {2, 42};
    auto executor = MakeExecutor(LogPathIn(dir.path()));

    EXPECT_TRUE(RunDuePass(list, Tick(), true, true, executor));

    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].commandText, "notepad c:\\autoexec.bat");
    EXPECT_EQ(launcher.calls[0].workingDir, "/srv");
    EXPECT_EQ(launcher.calls[0].showCommand, 6);
    EXPECT_EQ(launcher.calls[1].showCommand, kShowHidden);
    // Both carry the tick's minute, in list order; a failed launch counts as fired (removed).
    EXPECT_EQ(TempDir::ReadFile(LogPathIn(dir.path())),
              "03/05 09:30 notepad c:\\autoexec.bat\r\n   Error: code 2\r\n"
              "03/05 09:30 clock\r\n");
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(host.events, std::vector<std::string>{
                               "notify:Cannot start notepad c:\\autoexec.bat: the program was not "
                               "found (code 2)"});
}

TEST_F(ActionExecutorTest, PrintLogOffCreatesNoFileButAFailedLaunchIsStillNotified) {
    MarvendEventList list;
    list.AddItem(DueItem(ActionKind::CommandLine, "missing"));
    list.AddItem(DueItem(ActionKind::CommandLine, "started"));
    list.AddItem(DueItem(ActionKind::CommandLine, "locked", "/gone"));
    // Result 2 reports a missing program, 3 a missing working directory, and 33 a start. With the
    // log off, both failures are still notified, but dir/"never" is never created.
    launcher.results = {2, 33, 3};
    auto executor = MakeExecutor(LogPathIn(dir / "never"));

    RunDuePass(list, Tick(), false, false, executor);

    EXPECT_EQ(launcher.calls.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "never"));
    const std::vector<std::string> expected = {
        "notify:Cannot start missing: the program was not found (code 2)",
        "notify:Cannot start locked: the working directory was not found (code 3)"};
    EXPECT_EQ(host.events, expected);
}

TEST_F(ActionExecutorTest, UnwritableLogIsReportedOncePerMinuteAndThePassGoesOn) {
    // Writing a log at dir/"blocker" makes it a regular file, so a log path inside it fails with
    // "Not a directory".
    ASSERT_TRUE(AppendToLog(dir / "blocker", Tick(), "", 33).ok);
    const std::string logPath = LogPathIn(dir / "blocker");
    MarvendEventList list;
    list.AddItem(DueItem(ActionKind::CommandLine, "first"));
    list.AddItem(DueItem(ActionKind::Message, "between"));
    list.AddItem(DueItem(ActionKind::CommandLine, "second"));
    MarvendEventList group;
    group.AddItem(DueItem(ActionKind::CommandLine, "group item"));
    auto executor = MakeExecutor(logPath);

    EXPECT_TRUE(RunDuePass(list, Tick(), true, true, executor));
    RunDuePass(group, Tick(), true, false, executor);

    ASSERT_EQ(launcher.calls.size(), 3u);
    EXPECT_EQ(launcher.calls[2].commandText, "group item");
    EXPECT_TRUE(list.empty()) << "every fired item is removed despite the log";
    const std::string failure =
        "The log file " + logPath + " could not be written: Not a directory";
    // The failure is reported once, as a notification and a notice, before the message item's
    // beep, window and notification. The second launch and the group pass, both in the same
    // minute, add nothing.
    const std::vector<std::string> expected = {"notify:" + failure, "notice:Marvend|" + failure,
                                               "beep", "message:between", "notify:between"};
    EXPECT_EQ(host.events, expected);

    // The next minute reports it again.
    list.AddItem(DueItem(ActionKind::CommandLine, "later"));
    // The emptied list now holds only "later", moved to the next minute. Its pass reports the
    // failure again, so the event count goes from 5 to 7.
    list.at(0).m_start = list.at(0).m_until = AddSpan(Nine30(), 60);
    RunDuePass(list, AddSpan(Tick(), 60), true, true, executor);
    EXPECT_EQ(host.events.size(), 7u);
}

TEST_F(ActionExecutorTest, MessagesBeepOpenAWindowAndNotifyEvenWhenEmpty) {
    MarvendEventList list;
    list.AddItem(DueItem(ActionKind::Message, "Lunch & more"));
    list.AddItem(DueItem(ActionKind::Message, ""));
    auto executor = MakeExecutor(LogPathIn(dir.path()));

    RunDuePass(list, Tick(), true, false, executor);

    // Each message gives a beep, a window and a notification, in that order, even when its text is
    // empty.
    const std::vector<std::string> expected = {
        "beep", "message:Lunch & more", "notify:Lunch & more", "beep", "message:", "notify:"};
    EXPECT_EQ(host.events, expected);
    EXPECT_FALSE(std::filesystem::exists(LogPathIn(dir.path()))) << "messages are not logged";
}

TEST_F(ActionExecutorTest, RestartAndRebootAskFirstAndGoOnWhenRefusedOrFailed) {
    struct Case {
        ActionKind kind;
        bool mayEnd;
        bool powerOk;
        std::vector<std::string> requests;
        std::string error;
    };
    // Each case combines a kind with the user's answer and the power result. A refusal means no
    // power request, and a failure also writes a line to the error stream.
    const Case cases[] = {
        {ActionKind::RestartWindows, true, true, {"end session"}, ""},
        {ActionKind::RebootSystem, true, true, {"reboot"}, ""},
        {ActionKind::RestartWindows, false, true, {}, ""},
        {ActionKind::RebootSystem, false, true, {}, ""},
        {ActionKind::RebootSystem,
         true,
         false,
         {"reboot"},
         "marvend: Restarting the computer failed: no bus\n"},
        {ActionKind::RestartWindows,
         true,
         false,
         {"end session"},
         "marvend: Ending the session failed: no bus\n"},
    };
    for (const auto& c : cases) {
        // Fresh fakes for each case keep events and requests from carrying over from one case to
        // the next.
        FakeExecutionHost caseHost;
        FakePower casePower;
        FakeLauncher caseLauncher;
        std::ostringstream caseErrors;
        caseHost.endSessionAnswers = {c.mayEnd};
        casePower.result = {c.powerOk, c.powerOk ? "" : "no bus"};
        ActionExecutor executor(caseLauncher, caseHost, casePower, LogPathIn(dir.path()),
                                caseErrors);
        MarvendEventList list;
        list.AddItem(DueItem(c.kind, ""));
        list.AddItem(DueItem(ActionKind::CommandLine, "after"));

        RunDuePass(list, Tick(), true, false, executor);
        EXPECT_TRUE(caseHost.events.empty()) << "nothing is asked inside the pass";
        EXPECT_EQ(caseLauncher.calls.size(), 1u) << "the pass goes on with the next item";
        // The pass only notes the request, so no host event happens inside it and the command item
        // still launches; the question is asked here.
        executor.RunPendingRequests();

        std::vector<std::string> expected = {"query"};
        if (!c.powerOk && c.mayEnd) {
            // A failure is told in a notice, which holds nothing up, and in a notification.
            const std::string failure =
                std::string(c.kind == ActionKind::RebootSystem ? "Restarting the computer"
                                                               : "Ending the session") +
                " failed: no bus";
            expected.push_back("notify:" + failure);
            expected.push_back("notice:Marvend|" + failure);
        }
        EXPECT_EQ(caseHost.events, expected);
        EXPECT_EQ(casePower.requests, c.requests);
        EXPECT_EQ(caseErrors.str(), c.error);
    }
}

// A second request due while the first one's questions are open is not started; the log says
// so when it is on. Once the first is answered, a later request is asked again.
TEST_F(ActionExecutorTest, OneRestartRequestAtATime) {
    auto executor = MakeExecutor(LogPathIn(dir.path()));
    MarvendEventList restart;
    restart.AddItem(DueItem(ActionKind::RestartWindows, ""));
    MarvendEventList reboot;
    reboot.AddItem(DueItem(ActionKind::RebootSystem, ""));
    int asked = 0;
    // This runs while the first question is open, the way a nested event loop keeps ticking. Its
    // pass has the log on, so it writes the single "not started" line, and asked stays at 1.
    host.onAsk = [&] {
        ++asked;
        // The nested event loop goes on ticking: later passes note and try to start requests.
        RunDuePass(reboot, Tick(), true, false, executor);
        executor.RunPendingRequests();
    };
    RunDuePass(restart, Tick(), true, false, executor);
    RunDuePass(reboot, Tick(), false, false, executor);  // log off: nothing written
    executor.RunPendingRequests();

    EXPECT_EQ(asked, 1);
    EXPECT_EQ(power.requests, std::vector<std::string>{"end session"});
    EXPECT_EQ(TempDir::ReadFile(LogPathIn(dir.path())),
              "03/05 09:30 Reboot request not started: another one is waiting for an answer\r\n");

    // Once onAsk is cleared, the first request has been answered, so the next reboot pass is asked
    // and requested normally.
    host.onAsk = nullptr;
    RunDuePass(reboot, Tick(), true, false, executor);
    executor.RunPendingRequests();
    EXPECT_EQ(power.requests, (std::vector<std::string>{"end session", "reboot"}));
}

TEST_F(ActionExecutorTest, UnknownActionsDoNothing) {
    MarvendEventList list;
    // No action kind tested here matches this value, so nothing is launched, shown or requested.
    list.AddItem(DueItem(static_cast<ActionKind>(7), "x"));
    auto executor = MakeExecutor(LogPathIn(dir.path()));
    RunDuePass(list, Tick(), true, false, executor);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(power.requests.empty());
}

TEST(CommandOverridePowerTest, LaunchesTheConfiguredCommandInsteadOfTheSystemRequest) {
    FakeLauncher launcher;
    FakePower system;
    // The end-session command replaces EndSession. The reboot command is empty, so Reboot goes to
    // the system power, which records "reboot", and only one launch happens.
    CommandOverridePower overridden(launcher, system, "/usr/bin/restart-desk now", "");
    EXPECT_TRUE(overridden.EndSession().ok);
    EXPECT_TRUE(overridden.Reboot().ok);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].commandText, "/usr/bin/restart-desk now");
    EXPECT_EQ(launcher.calls[0].workingDir, "");
    EXPECT_EQ(system.requests, std::vector<std::string>{"reboot"});

    // With a failing launch, the overridden Reboot reports the command and the launcher's error
    // text rather than calling the system.
    launcher.results = {2};
    CommandOverridePower failing(launcher, system, "", "nothing-here");
    const PowerResult result = failing.Reboot();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "the command \"nothing-here\" could not be started: Error: code 2");
}

TEST(TestItemActionTest, LaunchesWithoutLoggingAndReturnsTheErrorText) {
    FakeLauncher launcher;
    FakeExecutionHost host;
    // Only a failed launch returns error text, and 33 gives nullopt. Kind 1 beeps and shows the
    // message, while kinds 2 and 3 do nothing here, and nothing is logged.
    launcher.results = {2, 33};
    EXPECT_EQ(TestItemAction(0, "missing arg", "/tmp", 6, launcher, host), "   Error: code 2");
    EXPECT_EQ(TestItemAction(0, "fine", "", 1, launcher, host), std::nullopt);
    ASSERT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(launcher.calls[0].workingDir, "/tmp");
    EXPECT_EQ(launcher.calls[0].showCommand, 6);

    EXPECT_EQ(TestItemAction(1, "hello", "", 1, launcher, host), std::nullopt);
    EXPECT_EQ(TestItemAction(2, "", "", 1, launcher, host), std::nullopt);
    EXPECT_EQ(TestItemAction(3, "", "", 1, launcher, host), std::nullopt);
    EXPECT_EQ(host.events, (std::vector<std::string>{"beep", "message:hello"}));
    EXPECT_EQ(launcher.calls.size(), 2u);
}

TEST_F(ActionExecutorTest, ItemsMadeUpLateSayWhenTheyWereDue) {
    auto command = DueItem(ActionKind::CommandLine, "backup.sh --all");
    auto failing = DueItem(ActionKind::CommandLine, "missing");
    auto message = DueItem(ActionKind::Message, "Meeting");
    auto reboot = DueItem(ActionKind::RebootSystem, "");
    auto restart = DueItem(ActionKind::RestartWindows, "");
    // backup.sh starts with 42; "missing" gets 2, so it is logged with its error and notified.
    launcher.results = {42, 2};
    auto executor = MakeExecutor(LogPathIn(dir.path()));

    for (const auto* item :
         {command.get(), failing.get(), message.get(), reboot.get(), restart.get()}) {
        // Each item is carried out with Nine30 as its due time. The log and the late message show
        // that minute, and "(late)" marks the log lines.
        executor.CarryOutLate(*item, Nine30(), true);
    }

    // The log shows the minute each was due, not when it ran.
    EXPECT_EQ(TempDir::ReadFile(LogPathIn(dir.path())),
              "03/05 09:30 backup.sh --all (late)\r\n"
              "03/05 09:30 missing (late)\r\n   Error: code 2\r\n");
    EXPECT_EQ(host.events, (std::vector<std::string>{
                               "notify:Cannot start missing: the program was not found (code 2)",
                               "beep", "late-message:Meeting|03/05 09:30", "notify:Meeting"}));
    // Restart and reboot requests are never made up: nobody is asked, nothing ends.
    EXPECT_TRUE(power.requests.empty());
}

}  // namespace
}  // namespace marvend
