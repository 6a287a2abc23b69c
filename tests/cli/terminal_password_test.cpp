// SPDX-License-Identifier: MIT
// Passwords typed on a terminal: the built program runs on a pseudo-terminal of its own, which the
// test answers prompt by prompt and reads back to see that nothing typed was echoed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/schedule_fixtures.h"
#include "storage/group_password.h"

namespace marvend {
namespace {

struct TerminalRun {
    int status = -1;
    std::string screen;  ///< everything the program wrote to the terminal
    std::string err;
    bool echoRestored = false;
};

/// Reads what the terminal shows until `text` has appeared (or five seconds have passed).
bool ReadUntil(int master, std::string& screen, const std::string& text) {
    while (screen.find(text) == std::string::npos) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 5000) <= 0) {
            return false;
        }
        char buffer[256];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        screen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

/// Runs marvend-cli with the pseudo-terminal as its controlling terminal and standard input;
/// each answer is typed once its prompt has appeared.
TerminalRun RunOnTerminal(const std::vector<std::string>& args,
                          const std::vector<std::pair<std::string, std::string>>& dialogue) {
    TerminalRun run;
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        return run;
    }
    const std::string terminal = ::ptsname(master);
    TempDir io;
    std::vector<std::string> argStrings = {MARVEND_CLI_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened by a new session's leader, the terminal becomes its controlling terminal.
    posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (io / "out").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, (io / "err").c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t child = 0;
    const bool started =
        ::posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started) {
        for (const auto& [prompt, answer] : dialogue) {
            if (!ReadUntil(master, run.screen, prompt) ||
                ::write(master, answer.data(), answer.size()) !=
                    static_cast<ssize_t>(answer.size())) {
                ::kill(child, SIGKILL);  // the program would wait for an answer for ever
                break;
            }
            // The program ends each answer's line itself once it has read it.
            ReadUntil(master, run.screen, std::string(1, '\n'));
        }
        int wstatus = 0;
        while (::waitpid(child, &wstatus, 0) < 0) {
        }
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
    termios settings{};
    run.echoRestored =
        slave >= 0 && ::tcgetattr(slave, &settings) == 0 && (settings.c_lflag & ECHO) != 0;
    if (slave >= 0) {
        ::close(slave);
    }
    ::close(master);
    run.err = TempDir::ReadFile(io / "err");
    return run;
}

TEST(TerminalPasswordTest, NewGroupAsksTwiceWithoutEcho) {
    TempDir dir;
    const std::string path = dir / "group.mvd";
    const auto run = RunOnTerminal(
        {"new", path, "--group"}, {{"Password: ", "top secret\n"}, {"Re-enter: ", "top secret\n"}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.screen.find("secret"), std::string::npos) << run.screen;
    EXPECT_TRUE(run.echoRestored);
    const ScheduleReadResult read = ReadScheduleFile(path, ScheduleKind::GroupKind);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(CheckPassword("top secret", read.file.password));

    const auto mismatch = RunOnTerminal({"new", dir / "other.mvd", "--group"},
                                        {{"Password: ", "one\n"}, {"Re-enter: ", "two\n"}});
    EXPECT_EQ(mismatch.status, 1);
    EXPECT_EQ(mismatch.err, "marvend-cli: " + (dir / "other.mvd") +
                                ": Passwords do not match...please re-enter\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "other.mvd"));
}

TEST(TerminalPasswordTest, ChangingAGuardedGroupFileAsksOnTheTerminal) {
    TempDir dir;
    const std::string path = dir / "group.mvd";
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {}, *MakeStoredPassword("secret")));
    const std::string before = TempDir::ReadFile(path);
    const std::vector<std::string> add = {"add",    path,    "--date",    "3/5/93",
                                          "--time", "10:00", "--message", "m"};

    const auto wrong = RunOnTerminal(add, {{"Password: ", "Secret\n"}});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "marvend-cli: " + path + ": Password incorrect\n");
    EXPECT_EQ(TempDir::ReadFile(path), before);

    const auto right = RunOnTerminal(add, {{"Password: ", "secret\n"}});
    EXPECT_EQ(right.status, 0) << right.err;
    EXPECT_EQ(right.screen.find("secret"), std::string::npos);
    EXPECT_TRUE(right.echoRestored);
    EXPECT_NE(TempDir::ReadFile(path), before);
}

}  // namespace
}  // namespace marvend
