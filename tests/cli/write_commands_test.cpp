// SPDX-License-Identifier: MIT
// new, add, delete and convert, run as the built program on files in a temporary directory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/entry_parsing.h"
#include "cli/cli_runner.h"
#include "cli/schedule_fixtures.h"
#include "storage/group_password.h"

namespace marvend {
namespace {

// Runs the built program's dump command on `path` and parses its standard output as JSON, so the
// tests read back what a write command stored. If the run prints nothing, nlohmann's parse throws,
// and the test fails at that point.
nlohmann::json Dump(const std::string& path) {
    return nlohmann::json::parse(RunCli({"dump", path}).out);
}

// Each test gets a fresh temporary directory in `dir_`, and every file it writes or creates lives
// there.
class WriteCommandsTest : public testing::Test {
  protected:
    // Returns the full path, so a test can pass it straight to RunCli or compare the file's bytes
    // later.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ / name;
        WriteBytes(path, bytes);
        return path;
    }
    /// A group file whose password is "secret".
    std::string GuardedGroup() {
        // One item with identifier 0 and text "hello" at 9:30 on 5 March 1993. The password is
        // stored as MakeStoredPassword's result; the `*` assumes it returned a value.
        return Write("group.mvd",
                     ScheduleBytes(ScheduleKind::GroupKind,
                                   {{0, Fields(FromLocal(1993, 3, 5, 9, 30, 0), 0, 1, "hello")}},
                                   *MakeStoredPassword("secret")));
    }

    TempDir dir_;
};

// A new private file is compared byte for byte. The literal is split after "\x06" because a hex
// escape takes every hex digit that follows, so "\x062" would be one character. The explicit
// lengths 13 and 2 keep the NUL bytes that would otherwise end the strings.
TEST_F(WriteCommandsTest, NewPrivateWritesTheEmptyFileAndNeverReplacesOne) {
    const std::string path = dir_ / "new.mvd";
    const auto run = RunCli({"new", path, "--private"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(TempDir::ReadFile(path), std::string("\x06"
                                                   "2.2.0P\xFF\xFF\x00\x00\x10\x00",
                                                   13) +
                                           "MarvendEventList" + std::string("\x00\x00", 2));

    // `new` refuses a file that already exists: status 1, an error naming the path, and the old
    // bytes left as they were.
    const std::string existing = Write("old.mvd", WorkedExample());
    const auto again = RunCli({"new", existing, "--private"});
    EXPECT_EQ(again.status, 1);
    EXPECT_NE(again.err.find(existing + ": "), std::string::npos);
    EXPECT_EQ(TempDir::ReadFile(existing), WorkedExample());

    // Exactly one of --private and --group is required; neither or both is a usage error with
    // status 2.
    EXPECT_EQ(RunCli({"new", dir_ / "x.mvd"}).status, 2);
    EXPECT_EQ(RunCli({"new", dir_ / "x.mvd", "--private", "--group"}).status, 2);
}

// The password is read from standard input up to the newline, so "secret\n" stores a hash that
// checks against "secret". The header ends in G for a group file, and the list is empty.
TEST_F(WriteCommandsTest, NewGroupStoresAHashOfThePassword) {
    const std::string path = dir_ / "group.mvd";
    ASSERT_EQ(RunCli({"new", path, "--group", "--password-stdin"}, "secret\n").status, 0);
    const ScheduleReadResult read = ReadScheduleFile(path, ScheduleKind::GroupKind);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.file.header, "2.2.0G");
    EXPECT_TRUE(IsPasswordHash(read.file.password));
    EXPECT_TRUE(CheckPassword("secret", read.file.password));
    EXPECT_EQ(read.file.list.size(), 0u);

    // A blank line as the password is refused, and no file is left behind.
    const auto empty = RunCli({"new", dir_ / "empty.mvd", "--group", "--password-stdin"}, "\n");
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.err,
              "marvend-cli: " + (dir_ / "empty.mvd") + ": Password required for group file\n");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.mvd"));

    // The tests run without a terminal: nothing to ask on, so nothing is created.
    const auto noTerminal = RunCli({"new", dir_ / "tty.mvd", "--group"});
    // The error points the user to --password-stdin as the way to give a password without a
    // terminal.
    EXPECT_EQ(noTerminal.status, 1);
    EXPECT_NE(noTerminal.err.find("--password-stdin"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "tty.mvd"));
}

// Existing identifiers 3, 0 and 1 leave 2 as the smallest free one. `add` prints it on standard
// output and appends the item last (index 3), not in identifier order.
TEST_F(WriteCommandsTest, AddAppendsWithTheSmallestFreeIdentifier) {
    const auto item = Fields(FromLocal(1993, 3, 5, 9, 30, 0), 0, 1, "x");
    const std::string path =
        Write("p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {{3, item}, {0, item}, {1, item}}));
    const auto run =
        RunCli({"add", path, "--date", "3/5/93", "--time", "9:30a", "--message", "new"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "2\n");
    const auto items = Dump(path)["items"];
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3]["id"], 2);
    EXPECT_EQ(items[3]["text"], "new");
    EXPECT_EQ(items[3]["start"], FromLocal(1993, 3, 5, 9, 30, 0));
}

// Builds four items with different options and checks how each one is stored.
TEST_F(WriteCommandsTest, AddBuildsTheItemAsTheDialogsOk) {
    const std::string path = dir_ / "p.mvd";
    ASSERT_EQ(RunCli({"new", path, "--private"}).status, 0);
    // "9:07p" is read as 21:07. The weekday names are matched regardless of case ("mon", "FRI")
    // and come back as "Mon" and "Fri". --until "11:00p" gives 23:00, so until minus start is
    // 731401200 - 731394420 = 6780 seconds, which is 1 hour 53 minutes.
    ASSERT_EQ(RunCli({"add", path, "--date", "03/05/93", "--time", "9:07p", "--repeat", "15",
                      "--until", "11:00p", "--weekly", "mon,FRI", "--command", "backup.sh -v",
                      "--dir", "/tmp", "--show", "iconized"})
                  .status,
              0);
    // --monthly without --repeat leaves repeat_every at 0, as items[1] shows.
    ASSERT_EQ(RunCli({"add", path, "--date", "3/31/93", "--time", "13:05", "--monthly",
                      "--reboot-system"})
                  .status,
              0);
    // --restart-windows with no repeat option gives repeat mode 0, and show_command is 1 when
    // --show is not given.
    ASSERT_EQ(
        RunCli({"add", path, "--date", "3/5/93", "--time", "8:00", "--restart-windows"}).status, 0);
    // A 300-character message is stored cut short; see the check on items[3].
    ASSERT_EQ(RunCli({"add", path, "--date", "3/5/93", "--time", "8:00", "--message",
                      std::string(300, 'm')})
                  .status,
              0);
    const auto items = Dump(path)["items"];
    ASSERT_EQ(items.size(), 4u);
    // The whole JSON object is compared, so any added, missing or changed field fails the test,
    // including the derived names and local times.
    EXPECT_EQ(items[0],
              nlohmann::json::parse(
                  R"({"id": 0, "start": 731394420, "repeat_every": 1, "repeat_minutes": 15,
                                "until": 731401200, "repeat_mode": 1, "action": 0,
                                "show_command": 6, "weekdays": 34, "text": "backup.sh -v",
                                "working_dir": "/tmp", "repeat_mode_name": "weekly",
                                "action_name": "command", "show_command_name": "iconized",
                                "weekday_names": ["Mon", "Fri"],
                                "start_local": "1993-03-05T21:07:00",
                                "until_local": "1993-03-05T23:00:00"})"));
    EXPECT_EQ(items[1]["repeat_mode"], 2);
    EXPECT_EQ(items[1]["action"], 3);
    EXPECT_EQ(items[1]["repeat_every"], 0);
    EXPECT_EQ(items[2]["action"], 2);
    EXPECT_EQ(items[2]["repeat_mode"], 0);
    EXPECT_EQ(items[2]["show_command"], 1);
    EXPECT_EQ(items[3]["text"], std::string(254, 'm'));  // the dialog takes 254 characters
}

// Each accepted pair is added and the stored start is compared with FromLocal. Two-digit years go
// through FullYearOfCentury, so "03" and "94" both become full years.
TEST_F(WriteCommandsTest, AddReadsDatesAndTimesAsTheDialogDoes) {
    const std::string path = dir_ / "p.mvd";
    ASSERT_EQ(RunCli({"new", path, "--private"}).status, 0);
    struct Accepted {
        const char* date;
        const char* time;
        int month, day, year, hour, minute;
    };
    // Cases the slash form accepts: "2/31/93" (the day is not checked against the month here), a
    // leading space, "12:00a" as 0:00, "12:00p" and "0:30p" as noon hours, "9:5a" with a one-digit
    // minute, and "ab:cd" read as 0:00.
    const Accepted accepted[] = {
        {"12/31/93", "9:05", 12, 31, 93, 9, 5}, {"1/2/93", "09:05", 1, 2, 93, 9, 5},
        {"01/02/94", "9:05a", 1, 2, 94, 9, 5},  {"1/2/03", "9:05P", 1, 2, 3, 21, 5},
        {"2/31/93", "12:00a", 2, 31, 93, 0, 0}, {" 1/2/94", "12:00p", 1, 2, 94, 12, 0},
        {"1/2/94", "0:30p", 1, 2, 94, 12, 30},  {"1/2/94", "23:59", 1, 2, 94, 23, 59},
        {"1/2/94", "9:5a", 1, 2, 94, 9, 5},     {"1/2/94", "ab:cd", 1, 2, 94, 0, 0},
    };
    for (const auto& c : accepted) {
        const auto run =
            RunCli({"add", path, "--date", c.date, "--time", c.time, "--message", "m"});
        ASSERT_EQ(run.status, 0) << c.date << " " << c.time << ": " << run.err;
        const auto items = Dump(path)["items"];
        EXPECT_EQ(items.back()["start"],
                  FromLocal(FullYearOfCentury(c.year), c.month, c.day, c.hour, c.minute, 0))
            << c.date << " " << c.time;
    }

    // Refused input must leave the file exactly as it was; this snapshot is checked after the
    // loop.
    const std::string before = TempDir::ReadFile(path);
    // Refused cases: a one-digit year, "00", a four-digit year in the slash form, and dashes.
    // "x/1/94" with time "bad" reports only "Invalid Date", so the date is checked before the
    // time. "9:5" is refused without an a/p suffix, and so are a space before "am" and a trailing
    // space.
    const struct {
        const char* date;
        const char* time;
        const char* message;
    } refused[] = {
        {"1/2/3", "9:05", "Invalid Date"},     {"1/2/00", "9:05", "Invalid Date"},
        {"13/1/94", "9:05", "Invalid Date"},   {"1/32/94", "9:05", "Invalid Date"},
        {"12-31-93", "9:05", "Invalid Date"},  {"12/31/1993", "9:05", "Invalid Date"},
        {"x/1/94", "bad", "Invalid Date"},     {"1/2/94", "13:00p", "Invalid Time"},
        {"1/2/94", "9:05 am", "Invalid Time"}, {"1/2/94", "9:5", "Invalid Time"},
        {"1/2/94", "9:05 ", "Invalid Time"},   {"1/2/94", "24:00", "Invalid Time"},
        {"1/2/94", "9:60", "Invalid Time"},
    };
    for (const auto& c : refused) {
        const auto run =
            RunCli({"add", path, "--date", c.date, "--time", c.time, "--message", "m"});
        // These errors carry no path prefix, only the program name and the dialog's message.
        EXPECT_EQ(run.status, 1) << c.date << " " << c.time;
        EXPECT_EQ(run.err, std::string("marvend-cli: ") + c.message + "\n")
            << c.date << " " << c.time;
    }
    EXPECT_EQ(TempDir::ReadFile(path), before);
}

// ISO dates (YYYY-MM-DD) are accepted alongside the slash form. 2038-01-18 is the last date
// accepted here, and 1970-01-01 the first.
TEST_F(WriteCommandsTest, AddTakesIsoDatesAndRefusesTimesTheFileCannotHold) {
    const std::string path = dir_ / "p.mvd";
    ASSERT_EQ(RunCli({"new", path, "--private"}).status, 0);
    const struct {
        const char* date;
        int year, month, day;
    } accepted[] = {{"1993-03-05", 1993, 3, 5},
                    {"2000-02-29", 2000, 2, 29},
                    {"2038-01-18", 2038, 1, 18},
                    {"1970-01-01", 1970, 1, 1}};
    for (const auto& c : accepted) {
        const auto run =
            RunCli({"add", path, "--date", c.date, "--time", "9:30a", "--message", "m"});
        ASSERT_EQ(run.status, 0) << c.date << ": " << run.err;
        EXPECT_EQ(Dump(path)["items"].back()["start"], FromLocal(c.year, c.month, c.day, 9, 30, 0))
            << c.date;
    }

    const std::string before = TempDir::ReadFile(path);
    // The message shown when a time falls outside what the file can store.
    const std::string range =
        "Invalid Date: a schedule file holds only times from 1 January 1970 to 19 January 2038, "
        "03:14 UTC";
    // The 2038-01-18 case with --until 23:00 is refused although its start fits: the end time is
    // range-checked too. Unlike the slash form, the ISO form checks the day against the month
    // (1993-02-29) and needs two-digit month and day (1993-3-5).
    const struct {
        std::vector<std::string> extra;
        std::string message;
    } refused[] = {
        {{"--date", "2038-01-19", "--time", "9:30a"}, range},
        {{"--date", "1/19/38", "--time", "9:30a"}, range},  // used to be stored as -1
        {{"--date", "2040-06-01", "--time", "9:30a"}, range},
        {{"--date", "1969-12-31", "--time", "15:00"}, range},  // 23:00 UTC
        {{"--date", "2038-01-18", "--time", "9:00", "--repeat", "5", "--until", "23:00"}, range},
        {{"--date", "1993-02-29", "--time", "9:30a"}, "Invalid Date"},
        {{"--date", "1993-3-5", "--time", "9:30a"}, "Invalid Date"},
        {{"--date", "1993-03-05", "--time", "9:60"}, "Invalid Time"},
    };
    for (const auto& c : refused) {
        // --message comes first and each case adds its date and time after it. `c.extra[1]` is the
        // date, used to label a failure.
        std::vector<std::string> args = {"add", path, "--message", "m"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const auto run = RunCli(args);
        EXPECT_EQ(run.status, 1) << c.extra[1];
        EXPECT_EQ(run.err, "marvend-cli: " + c.message + "\n") << c.extra[1];
    }
    EXPECT_EQ(TempDir::ReadFile(path), before);
}

// Start is 10:00 each time; the cases show which error wins when several apply. An end equal to
// the start is accepted. With "9:59" and interval "0", the end-before-start error comes out, not
// the interval error, so the end time is checked first. Intervals 0, empty, non-numeric and 65536
// are all refused.
TEST_F(WriteCommandsTest, AddChecksTheRepeatWindowInTheDialogsOrder) {
    const std::string path = dir_ / "p.mvd";
    ASSERT_EQ(RunCli({"new", path, "--private"}).status, 0);
    const struct {
        const char* until;
        const char* every;
        const char* message;  // empty: accepted
    } cases[] = {
        {"10:00", "5", ""},
        {"9:59", "5", "End Time is before Start Time"},
        {"25:00", "5", "Invalid End Time"},
        {"9:59", "0", "End Time is before Start Time"},
        {"11:00", "0", "Invalid repeat interval"},
        {"11:00", "", "Invalid repeat interval"},
        {"11:00", "abc", "Invalid repeat interval"},
        {"11:00", "65536", "Invalid repeat interval"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli({"add", path, "--date", "3/5/93", "--time", "10:00", "--repeat",
                                 c.every, "--until", c.until, "--message", "m"});
        // An empty expected message marks a case that must succeed.
        if (*c.message == '\0') {
            EXPECT_EQ(run.status, 0) << c.until << " " << c.every << ": " << run.err;
        } else {
            EXPECT_EQ(run.status, 1) << c.until << " " << c.every;
            EXPECT_EQ(run.err, std::string("marvend-cli: ") + c.message + "\n");
        }
    }
    // Without --repeat the end time is never read.
    EXPECT_EQ(RunCli({"add", path, "--date", "3/5/93", "--time", "10:00", "--repeat", "5",
                      "--message", "m"})
                  .status,
              2);
}

// Each case is a command-line mistake: no action, two actions, --dir with a message, an unknown
// --show value, an unknown weekday, two repeat modes, no --date, a non-numeric delete identifier,
// and convert without an output path. Each must give status 2 and print usage.
TEST_F(WriteCommandsTest, CommandLineMistakesAreUsageErrors) {
    const std::string path = dir_ / "p.mvd";
    ASSERT_EQ(RunCli({"new", path, "--private"}).status, 0);
    const std::vector<std::vector<std::string>> cases = {
        {"add", path, "--date", "3/5/93", "--time", "10:00"},  // no action
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--message", "a", "--reboot-system"},
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--message", "a", "--dir", "/"},
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--command", "a", "--show", "big"},
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--command", "a", "--weekly",
         "Mon,Funday"},
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--command", "a", "--once",
         "--monthly"},
        {"add", path, "--time", "10:00", "--command", "a"},
        {"delete", path, "one"},
        {"convert", path},
    };
    const std::string before = TempDir::ReadFile(path);
    for (const auto& args : cases) {
        const auto run = RunCli(args);
        // `args.back()` names the failing case, since the last argument differs between cases.
        EXPECT_EQ(run.status, 2) << args[0] << " " << args.back();
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << args.back();
    }
    EXPECT_EQ(TempDir::ReadFile(path), before);
}

// Uses GuardedGroup, whose password is "secret".
TEST_F(WriteCommandsTest, GroupChangesNeedThePassword) {
    const std::string path = GuardedGroup();
    const std::string before = TempDir::ReadFile(path);
    const std::vector<std::vector<std::string>> changes = {
        {"add", path, "--date", "3/5/93", "--time", "10:00", "--message", "m", "--password-stdin"},
        {"delete", path, "0", "--password-stdin"},
    };
    for (const auto& args : changes) {
        // Wrong passwords: a case change, a prefix, an empty line, and no input at all. Each must
        // give the same error and leave the file untouched.
        for (const char* wrong : {"Secret\n", "secre\n", "\n", ""}) {
            const auto run = RunCli(args, wrong);
            EXPECT_EQ(run.status, 1) << args[0] << " " << wrong;
            EXPECT_EQ(run.err, "marvend-cli: " + path + ": Password incorrect\n");
            EXPECT_EQ(TempDir::ReadFile(path), before) << args[0];
        }
        // Without --password-stdin the program would ask on a terminal. The tests have none, so
        // the run fails even with the right password waiting on standard input.
        std::vector<std::string> asked(args.begin(), args.end() - 1);  // no --password-stdin
        EXPECT_EQ(RunCli(asked, "secret\n").status, 1) << "no terminal to ask on";
        EXPECT_EQ(TempDir::ReadFile(path), before);
    }
    // "secret\r\n" is accepted, so a trailing carriage return is dropped along with the newline.
    // The new item takes identifier 1 because 0 is in use.
    const auto added = RunCli(changes[0], "secret\r\n");
    EXPECT_EQ(added.status, 0) << added.err;
    EXPECT_EQ(added.out, "1\n");
    // Deleting 0 leaves only the item just added, and the rewritten file still checks against the
    // same password.
    EXPECT_EQ(RunCli(changes[1], "secret\n").status, 0);
    const auto dump = Dump(path);
    EXPECT_EQ(dump["kind"], "group");
    EXPECT_EQ(dump["password_set"], true);
    ASSERT_EQ(dump["items"].size(), 1u);
    EXPECT_EQ(dump["items"][0]["id"], 1);
    EXPECT_TRUE(
        CheckPassword("secret", ReadScheduleFile(path, ScheduleKind::GroupKind).file.password));

    // A group file without a password is changed without one.
    const std::string open = Write("open.mvd", ScheduleBytes(ScheduleKind::GroupKind, {}));
    EXPECT_EQ(RunCli({"add", open, "--date", "3/5/93", "--time", "10:00", "--message", "m"}).out,
              "0\n");
}

TEST_F(WriteCommandsTest, DeleteRemovesTheFirstItemWithTheIdentifier) {
    const auto item = [](const char* text) {
        return Fields(FromLocal(1993, 3, 5, 9, 30, 0), 0, 1, text);
    };
    // Identifier 1 appears twice, on "b" and then on "c".
    const std::string path = Write(
        "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind,
                               {{0, item("a")}, {1, item("b")}, {1, item("c")}, {3, item("d")}}));
    // Only the first item with identifier 1 ("b") is removed, so "c" moves to index 1.
    EXPECT_EQ(RunCli({"delete", path, "1"}).status, 0);
    auto items = Dump(path)["items"];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1]["text"], "c");

    const std::string before = TempDir::ReadFile(path);
    // An identifier no item has is an error naming it, and the file stays as it was.
    const auto missing = RunCli({"delete", path, "7"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "marvend-cli: " + path + ": No item has the identifier 7\n");
    EXPECT_EQ(TempDir::ReadFile(path), before);
}

TEST_F(WriteCommandsTest, ConvertWritesTheCurrentVersion) {
    // A file whose header has lower-case "p", built from WorkedExample with its two stored times
    // given as raw bytes.
    const std::string old =
        Write("old.mvd", WorkedExample("2.0.0p", "\x88\xB2\x31\xB1", "\x88\xB2\x31\xB1"));
    const std::string oldBytes = TempDir::ReadFile(old);
    const std::string out = dir_ / "new.mvd";
    EXPECT_EQ(RunCli({"convert", old, out}).status, 0);
    // The start is converted for good; the until stays as stored.
    EXPECT_EQ(TempDir::ReadFile(out),
              WorkedExample("2.2.0P", "\x88\xE2\x85\x2D", "\x88\xB2\x31\xB1"));
    // `convert` writes only the output path and leaves the source unchanged.
    EXPECT_EQ(TempDir::ReadFile(old), oldBytes);

    const std::string group = GuardedGroup();
    // A group file already in the current form is copied byte for byte, and no password is asked
    // for or given.
    EXPECT_EQ(RunCli({"convert", group, dir_ / "group2.mvd"}).status, 0);
    EXPECT_EQ(TempDir::ReadFile(dir_ / "group2.mvd"), TempDir::ReadFile(group));

    // The header "2.1.0" carries no kind letter, so --as private supplies the kind. The output
    // then matches a fresh private file's bytes.
    const std::string unmarked =
        Write("unmarked.mvd", WithHeader(ScheduleBytes(ScheduleKind::PrivateKind, {}), "2.1.0"));
    EXPECT_EQ(RunCli({"convert", unmarked, dir_ / "marked.mvd", "--as", "private"}).status, 0);
    EXPECT_EQ(TempDir::ReadFile(dir_ / "marked.mvd"), ScheduleBytes(ScheduleKind::PrivateKind, {}));

    // An output path in a missing directory fails with status 1, and the error names the private
    // file as the one that cannot be saved.
    const auto cannot = RunCli({"convert", old, dir_ / "no-such-dir/out.mvd"});
    EXPECT_EQ(cannot.status, 1);
    EXPECT_NE(cannot.err.find(": Cannot save private file"), std::string::npos);
}

}  // namespace
}  // namespace marvend
