// SPDX-License-Identifier: MIT
#include "platform/launcher_posix.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "model/marvend_event.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

// A program that writes what it was given to `record` beside itself: its working directory,
// process id, session id, where its standard input and output lead, then one argument a line.
constexpr const char* kRecorder = R"(#!/bin/sh
d=$(dirname "$0")
in=$(readlink /proc/$$/fd/0)
out=$(readlink /proc/$$/fd/1)
{
  pwd
  echo $$
  cut -d' ' -f6 /proc/$$/stat
  echo "$in"
  echo "$out"
  for a in "$@"; do printf '%s\n' "$a"; done
} > "$d/record.tmp" && mv "$d/record.tmp" "$d/record"
)";

// Creates the parent directories first and sets the mode explicitly afterwards, so the permission
// bits do not depend on the umask.
void WriteFile(const std::string& path, const std::string& content, mode_t mode) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
    ::chmod(path.c_str(), mode);
}

/// The lines a recorder wrote, waiting up to five seconds for it to finish.
std::vector<std::string> WaitForRecord(const std::string& dir) {
    const std::string path = dir + "/record";
    // Waits up to 500 times 10 ms; the recorder writes record.tmp and then renames it, so once
    // "record" exists it is complete, and on timeout the result is empty.
    for (int i = 0; i < 500 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct Record {
    std::string cwd, pid, session, stdinPath, stdoutPath;
    std::vector<std::string> arguments;
};

Record ParseRecord(const std::vector<std::string>& lines) {
    Record r;
    // Fewer than five lines, such as after a timeout, give an empty Record, so comparisons fail
    // instead of reading past the end.
    if (lines.size() < 5) {
        return r;
    }
    r = {lines[0], lines[1], lines[2], lines[3], lines[4], {}};
    r.arguments.assign(lines.begin() + 5, lines.end());
    return r;
}

class PosixLauncherTest : public testing::Test {
  protected:
    void SetUp() override {
        // The same recorder serves as the program bin/rec and as the opener the launcher is given,
        // so either path leaves a record beside it.
        WriteFile(dir / "bin/rec", kRecorder, 0755);
        WriteFile(dir / "opener/xdg-open", kRecorder, 0755);
    }

    TempDir dir;
    ChildReaper reaper;
    // Declared after dir and reaper, which it uses, and therefore destroyed before them.
    PosixLauncher launcher{reaper, nullptr, dir / "opener/xdg-open"};
};

TEST_F(PosixLauncherTest, PassesArgumentsAsPlainTextInTheWorkingDirectory) {
    std::filesystem::create_directories(dir / "work");
    // Quotes group words and a backslash escapes the space, but command substitution, ";",
    // backquotes, $HOME and "*" must come through as literal arguments, with no shell running
    // them, which the absent files then show.
    const std::string text = dir / "bin/rec" +
                             " 'two words' \"$(touch pwned)\" ; touch pwned2 `id` $HOME *"
                             " back\\ slash";

    // A result of 32 or more means the program started; smaller values are failure codes such as
    // 2, 3, 5, 11 and 31.
    EXPECT_GE(launcher.LaunchCommandLine(text, dir / "work", kShowNormal), 32);

    const Record r = ParseRecord(WaitForRecord(dir / "bin"));
    EXPECT_EQ(r.cwd, dir / "work");
    const std::vector<std::string> expected = {
        "two words", "$(touch pwned)", ";", "touch", "pwned2", "`id`", "$HOME", "*", "back slash"};
    EXPECT_EQ(r.arguments, expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "work/pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir / "work/pwned2"));
    // A session of its own, so that it outlives this program and its terminal.
    EXPECT_EQ(r.session, r.pid);
    // Unlike a hidden launch, a normal one does not point standard output at /dev/null.
    EXPECT_NE(r.stdoutPath, "/dev/null");
}

TEST_F(PosixLauncherTest, FindsProgramsByPathQuotedPathAndRelativeToTheWorkingDirectory) {
    WriteFile(dir / "my tools/rec", kRecorder, 0755);
    // PATH is prepended with bin only around this launch and then restored, because the lookup
    // happens inside LaunchCommandLine.
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (dir / "bin:" + savedPath).c_str(), 1);
    const LaunchResult byName = launcher.LaunchCommandLine("rec a", "", kShowNormal);
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_GE(byName, 32);
    EXPECT_EQ(ParseRecord(WaitForRecord(dir / "bin")).arguments, std::vector<std::string>{"a"});

    // A quoted path containing a space is a single program word, and the text after it becomes the
    // arguments.
    EXPECT_GE(launcher.LaunchCommandLine("\"" + dir / "my tools/rec" + "\" b", "", kShowNormal),
              32);
    EXPECT_EQ(ParseRecord(WaitForRecord(dir / "my tools")).arguments,
              std::vector<std::string>{"b"});

    // The old record is removed so the wait sees this launch, where "bin/rec" is looked up
    // relative to the working directory.
    std::filesystem::remove(dir / "bin/record");
    EXPECT_GE(launcher.LaunchCommandLine("bin/rec c", dir.path(), kShowNormal), 32);
    EXPECT_EQ(ParseRecord(WaitForRecord(dir / "bin")).arguments, std::vector<std::string>{"c"});
}

TEST_F(PosixLauncherTest, HiddenProgramsGetNullStreams) {
    EXPECT_GE(launcher.LaunchCommandLine(dir / "bin/rec", "", kShowHidden), 32);
    const Record r = ParseRecord(WaitForRecord(dir / "bin"));
    EXPECT_EQ(r.stdinPath, "/dev/null");
    EXPECT_EQ(r.stdoutPath, "/dev/null");
}

TEST_F(PosixLauncherTest, FailureCodes) {
    // PATH holds only dir/path, so "not-executable" is found there without its execute bit and
    // "no-such-program-anywhere" is found nowhere.
    WriteFile(dir / "path/not-executable", "#!/bin/sh\n", 0644);
    WriteFile(dir / "garbage", "this is no program\n", 0755);
    WriteFile(dir / "locked/doc", "secret", 0000);
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (dir / "path").c_str(), 1);

    struct Case {
        std::string text;
        std::string workingDir;
        LaunchResult expected;
        bool asRoot;  // whether the case holds for root, who may read anything
    };
    // Empty text and a leading space give 2 like a missing file; a working directory that is
    // missing or is a file gives 3; a file without execute permission or an unreadable document
    // gives 5; an executable with no valid format gives 11.
    const Case cases[] = {
        {"", "", 2, true},
        {" leading-space", "", 2, true},
        {dir / "missing", "", 2, true},
        {"no-such-program-anywhere", "", 2, true},
        {dir / "bin/rec", dir / "no-such-dir", 3, true},
        {dir / "bin/rec", dir / "garbage", 3, true},
        {"not-executable", "", 5, true},
        {dir / "locked/doc", "", 5, false},
        {dir / "garbage", "", 11, true},
    };
    for (const auto& c : cases) {
        // Root may read the locked document, so that case is skipped for root.
        if (!c.asRoot && ::geteuid() == 0) {
            continue;
        }
        EXPECT_EQ(launcher.LaunchCommandLine(c.text, c.workingDir, kShowNormal), c.expected)
            << c.text << " in " << c.workingDir;
    }
    ::setenv("PATH", savedPath.c_str(), 1);
}

TEST_F(PosixLauncherTest, DocumentsAndUrlsGoToTheOpener) {
    WriteFile(dir / "docs/report.txt", "text", 0644);
    // A document goes to the opener as its path alone: the trailing " ignored" is dropped.
    EXPECT_GE(launcher.LaunchCommandLine(dir / "docs/report.txt" + " ignored", "", kShowNormal),
              32);
    EXPECT_EQ(ParseRecord(WaitForRecord(dir / "opener")).arguments,
              std::vector<std::string>{dir / "docs/report.txt"});

    std::filesystem::remove(dir / "opener/record");
    // A relative document is resolved against the working directory, and the opener runs in that
    // directory.
    EXPECT_GE(launcher.LaunchCommandLine("report.txt", dir / "docs", kShowNormal), 32);
    const Record beside = ParseRecord(WaitForRecord(dir / "opener"));
    EXPECT_EQ(beside.arguments, std::vector<std::string>{dir / "docs/report.txt"});
    EXPECT_EQ(beside.cwd, dir / "docs");

    std::filesystem::remove(dir / "opener/record");
    // A URL reaches the opener as one literal argument, with "$(id)" left unexpanded.
    EXPECT_GE(launcher.LaunchCommandLine("https://example.com/a?b=$(id)", "", kShowNormal), 32);
    EXPECT_EQ(ParseRecord(WaitForRecord(dir / "opener")).arguments,
              std::vector<std::string>{"https://example.com/a?b=$(id)"});

    PosixLauncher withoutOpener(reaper, nullptr, dir / "no-opener");
    // When the opener does not exist, anything that needs it yields 31.
    EXPECT_EQ(withoutOpener.LaunchCommandLine("mailto:someone@example.com", "", kShowNormal), 31);
}

TEST_F(PosixLauncherTest, CollectsItsOwnChildrenOnly) {
    // A child of this process that the launcher knows nothing of.
    pid_t stranger = 0;
    char sleepName[] = "sleep";
    char duration[] = "0";
    char* argv[] = {sleepName, duration, nullptr};
    // Spawned directly, not through the launcher, so the reaper has no record of it.
    ASSERT_EQ(::posix_spawn(&stranger, "/bin/sleep", nullptr, nullptr, argv, environ), 0);

    for (int i = 0; i < 20; ++i) {
        // Twenty short-lived launches that the reaper must collect within five seconds, leaving
        // nothing pending.
        ASSERT_GE(launcher.LaunchCommandLine("/bin/true", "", kShowNormal), 32);
    }
    EXPECT_TRUE(reaper.WaitForAll(std::chrono::seconds(5)));
    EXPECT_EQ(reaper.PendingCount(), 0u);

    // Still there for its own parent to collect: the reaper never took it.
    int status = -1;
    // waitpid still returns the unrelated child, so the reaper waited only for the processes it
    // launched and not for every child.
    EXPECT_EQ(::waitpid(stranger, &status, 0), stranger);
    EXPECT_TRUE(WIFEXITED(status));
}

TEST(SpawnErrorCodeTest, MapsSystemErrorsToSmallCodes) {
    // ENOMEM and EAGAIN both map to 8; the rest map to the codes seen in FailureCodes.
    EXPECT_EQ(SpawnErrorCode(ENOENT), 2);
    EXPECT_EQ(SpawnErrorCode(ENOTDIR), 3);
    EXPECT_EQ(SpawnErrorCode(EACCES), 5);
    EXPECT_EQ(SpawnErrorCode(ENOMEM), 8);
    EXPECT_EQ(SpawnErrorCode(EAGAIN), 8);
    EXPECT_EQ(SpawnErrorCode(ENOEXEC), 11);
}

}  // namespace
}  // namespace marvend
