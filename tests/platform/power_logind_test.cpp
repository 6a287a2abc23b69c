// SPDX-License-Identifier: MIT
#include "platform/power_logind.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/action_executor.h"
#include "engine/due_pass.h"
#include "platform/launcher_posix.h"
#include "support/fake_execution_host.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

// Writes its name and arguments into the file named by its first argument.
constexpr const char* kMarker = "#!/bin/sh\nout=\"$1\"; shift; echo \"$@\" > \"$out\"\n";

// Polls every 10 ms for at most 500 rounds, about five seconds, because the launched command runs
// as its own process and writes its file some time after the request returns. The final check lets
// a file that appears during the last sleep still count.
bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::filesystem::exists(path);
}

// Passes `now` as both time arguments, so a RunDuePass at that same `now` finds the item due. The
// action kind goes in as its 16-bit number, with normal show mode and empty strings.
std::unique_ptr<MarvendEvent> DueNow(ActionKind kind, CalendarTime now) {
    return std::make_unique<MarvendEvent>(now, 0, 0, now, 0, static_cast<std::uint16_t>(kind),
                                          kShowNormal, 0, "", "");
}

// Restart and reboot items go through the program's own questions, then the configured
// commands; logind is never reached because both commands are set.
TEST(SystemPowerTest, RestartAndRebootRunTheConfiguredCommandsAfterTheQuestions) {
    TempDir dir;
    const std::string marker = dir / "marker";
    std::ofstream(marker) << kMarker;
    ::chmod(marker.c_str(), 0755);
    ChildReaper reaper;
    PosixLauncher launcher(reaper, nullptr);
    // The single quotes around "ends now" keep it as one argument. The marker echoes its arguments
    // joined by spaces, so the file reads "session ends now" (checked below) only if the command
    // line is split the way a shell splits it.
    SystemPower power(launcher, marker + " " + dir / "restarted" + " session 'ends now'",
                      marker + " " + dir / "rebooted" + " computer");
    FakeExecutionHost host;
    std::ostringstream errors;
    ActionExecutor executor(launcher, host, power, dir / "MARVEND.LOG", errors);
    const CalendarTime now = FromLocal(2024, 5, 6, 7, 8, 0);

    // Refused: neither command runs. Each request is asked after its pass.
    host.endSessionAnswers = {false, false};
    MarvendEventList restart;
    restart.AddItem(DueNow(ActionKind::RestartWindows, now));
    MarvendEventList reboot;
    reboot.AddItem(DueNow(ActionKind::RebootSystem, now));
    for (MarvendEventList* list : {&restart, &reboot}) {
        // The pass only queues the restart or reboot request; RunPendingRequests asks the question
        // and runs the command afterwards, outside the pass.
        RunDuePass(*list, now, false, false, executor);
        executor.RunPendingRequests();
    }
    EXPECT_EQ(host.events, (std::vector<std::string>{"query", "query"}));

    // Agreed: both run.
    for (MarvendEventList* list : {&restart, &reboot}) {
        // The same lists run again at the same `now`. With no refusals left, the test expects both
        // items to come due again and both commands to start.
        RunDuePass(*list, now, false, false, executor);
        executor.RunPendingRequests();
    }
    // The commands run apart from this thread, so the test waits for their output files before
    // reading them.
    ASSERT_TRUE(WaitForFile(dir / "restarted"));
    ASSERT_TRUE(WaitForFile(dir / "rebooted"));
    EXPECT_EQ(TempDir::ReadFile(dir / "restarted"), "session ends now\n");
    EXPECT_EQ(TempDir::ReadFile(dir / "rebooted"), "computer\n");
    // An empty error stream shows that neither run reported a failure.
    EXPECT_EQ(errors.str(), "");
}

TEST(SystemPowerTest, ACommandThatCannotStartIsReportedAndThePassGoesOn) {
    TempDir dir;
    ChildReaper reaper;
    PosixLauncher launcher(reaper, nullptr);
    // Both paths point into a fresh temporary directory where nothing was created, so starting
    // either command fails.
    SystemPower power(launcher, dir / "missing-restart", dir / "missing-reboot");
    FakeExecutionHost host;
    std::ostringstream errors;
    ActionExecutor executor(launcher, host, power, dir / "MARVEND.LOG", errors);
    const CalendarTime now = FromLocal(2024, 5, 6, 7, 8, 0);
    MarvendEventList list;
    list.AddItem(DueNow(ActionKind::RebootSystem, now));
    // The message item comes after the reboot item, to show that a failing power action does not
    // stop the rest of the pass.
    list.AddItem(DueNow(ActionKind::Message, now));

    RunDuePass(list, now, false, false, executor);
    // Before RunPendingRequests the reboot has only been queued: the message item's events appear,
    // and nothing is asked yet.
    EXPECT_EQ(host.events, (std::vector<std::string>{"beep", "message:", "notify:"}))
        << "the pass goes on and asks nothing";
    executor.RunPendingRequests();

    // The failure text names the command path and carries the launcher's error code as given.
    const std::string failure = "Restarting the computer failed: the command \"" +
                                dir / "missing-reboot" + "\" could not be started: Error: code 2";
    EXPECT_EQ(errors.str(), "marvend: " + failure + "\n");
    // The question comes first and the start attempt after it, so the failure is told after
    // "query": once as a notification, once as a notice titled Marvend. The same text also goes to
    // the error stream with a "marvend: " prefix.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"beep", "message:", "notify:", "query", "notify:" + failure,
                                        "notice:Marvend|" + failure}));
}

}  // namespace
}  // namespace marvend
