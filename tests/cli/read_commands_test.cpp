// SPDX-License-Identifier: MIT
// info, list, dump, due and next, run as the built program on files in a temporary directory.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_runner.h"
#include "cli/schedule_fixtures.h"
#include "storage/group_password.h"
#include "support/scoped_zone.h"

namespace marvend {
namespace {

// Repeat modes 0, 1 and 2 list as "(One Day Only)", "(Repeat Daily/Weekly)" and "(Monthly)";
// actions 0, 1 and 3 are a command, a message and a reboot, which lists as "Reboot System"
// whatever its text.
constexpr std::uint16_t kOneDay = 0;
constexpr std::uint16_t kWeekly = 1;
constexpr std::uint16_t kMonthly = 2;
constexpr std::uint16_t kCommand = 0;
constexpr std::uint16_t kMessage = 1;
constexpr std::uint16_t kReboot = 3;
// Weekday bits start with Sunday at bit 0, so 2 | 32 = 34 sets Monday (bit 1) and Friday (bit 5),
// which dump names ["Mon","Fri"].
constexpr std::uint8_t kMonFri = 2 | 32;

// Items in file order, identifiers out of order; the 09:30 texts differ only in their case order.
std::vector<FixtureItem> MixedItems() {
    // File order differs from identifier order and from list order. Entry 2 repeats every 15
    // minutes from 09:00 to 10:00 on Mondays and Fridays. Entry 4 uses day rule 7, which has no
    // name.
    return {
        {5, Fields(FromLocal(1993, 3, 5, 9, 30, 0), kOneDay, kMessage, "Banana")},
        {2, Fields(FromLocal(1993, 3, 5, 9, 30, 0), kOneDay, kCommand, "apple")},
        {0, Fields(FromLocal(1993, 3, 5, 9, 0, 0), kWeekly, kCommand, "notepad.exe", kMonFri, 15,
                   FromLocal(1993, 3, 5, 10, 0, 0))},
        {1, Fields(FromLocal(1994, 1, 31, 13, 5, 0), kMonthly, kReboot, "ignored")},
        {3, Fields(FromLocal(1993, 3, 5, 10, 0, 0), 7, kCommand, "odd")},
    };
}

// Each test gets its own TempDir, so file names picked by one test cannot clash with another's.
class ReadCommandsTest : public testing::Test {
  protected:
    // Returns the full path of the written file for passing to RunCli.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_ / name;
        WriteBytes(path, bytes);
        return path;
    }
    std::string Mixed() {
        return Write("mixed.mvd", ScheduleBytes(ScheduleKind::PrivateKind, MixedItems()));
    }

    TempDir dir_;
};

// The header line shows the stored text, kind mark included. The version line drops the mark: "P"
// is private and "G" is group.
TEST_F(ReadCommandsTest, InfoTellsHeaderVersionKindPasswordAndCount) {
    const auto privateRun = RunCli({"info", Mixed()});
    EXPECT_EQ(privateRun.status, 0);
    EXPECT_EQ(privateRun.out,
              "header: 2.2.0P\nversion: 2.2.0\nkind: private\npassword_set: no\nitems: 5\n");

    const std::string group =
        Write("group.mvd",
              ScheduleBytes(ScheduleKind::GroupKind, MixedItems(), *MakeStoredPassword("pw")));
    EXPECT_EQ(RunCli({"info", group}).out,
              "header: 2.2.0G\nversion: 2.2.0\nkind: group\npassword_set: yes\nitems: 5\n");

    // A lower-case "p" is accepted on a 2.0.0 header, while RefusedAndDamagedFiles shows "2.2.0p"
    // refused.
    const std::string old = Write("old.mvd", WorkedExample("2.0.0p"));
    EXPECT_EQ(RunCli({"info", old}).out,
              "header: 2.0.0p\nversion: 2.0.0\nkind: private\npassword_set: no\nitems: 1\n");
}

// Sorting compares the shown text case-insensitively, date column first. So "01/31/94" comes
// before "03/05/93", and "apple" comes before "Banana". In 12-hour form, "10:00 AM" sorts before
// "9:00 AM" because '1' < '9'. In 24-hour form, the zero-padded "09:00" sorts before "10:00".
TEST_F(ReadCommandsTest, ListShowsDisplayLinesInCaseInsensitiveOrder) {
    const std::string path = Mixed();
    const auto twelve = RunCli({"list", path, "--12h"});
    EXPECT_EQ(twelve.status, 0);
    EXPECT_EQ(twelve.out,
              "01/31/94\t1:05 PM\t(Monthly)\tReboot System\n"
              "03/05/93\t10:00 AM\t(odd\n"
              "03/05/93\t9:00 AM\t(Repeat Daily/Weekly)\tnotepad.exe\n"
              "03/05/93\t9:30 AM\t(One Day Only)\tapple\n"
              "03/05/93\t9:30 AM\t(One Day Only)\tBanana\n");
    const std::string twentyFour =
        "01/31/94\t13:05\t(Monthly)\tReboot System\n"
        "03/05/93\t09:00\t(Repeat Daily/Weekly)\tnotepad.exe\n"
        "03/05/93\t09:30\t(One Day Only)\tapple\n"
        "03/05/93\t09:30\t(One Day Only)\tBanana\n"
        "03/05/93\t10:00\t(odd\n";
    EXPECT_EQ(RunCli({"list", path, "--24h"}).out, twentyFour);
    // The C locale writes its times with %H, so without a flag it lists on the 24-hour clock.
    EXPECT_EQ(RunCli({"list", path}, "", {"LC_ALL=C"}).out, twentyFour);
    // The two clock flags exclude each other, and giving both is a usage error with status 2.
    EXPECT_EQ(RunCli({"list", path, "--24h", "--12h"}).status, 2);
}

// In Windows-1252, E9 is é and 80 is €, so the dump must convert the text to UTF-8. The working
// directory is already valid UTF-8 and passes through unchanged.
TEST_F(ReadCommandsTest, DumpGivesStoredValuesAndUtf8Texts) {
    EventFields fields = Fields(FromLocal(1993, 3, 5, 21, 7, 0), kOneDay, kMessage,
                                "Caf\xE9 \x80 5");  // Windows-1252
    fields.workingDir = "d\xC3\xA9j\xC3\xA0";       // already UTF-8
    fields.showCommand = kShowIconized;
    const std::string path =
        Write("dump.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {{4, fields}}));
    const auto run = RunCli({"dump", path});
    ASSERT_EQ(run.status, 0);
    // Fields sets until to start when no until is given, so both are 731394420. Show command
    // kShowIconized is stored as 6.
    const auto expected = nlohmann::json::parse(R"({
        "format": 1,
        "header": "2.2.0P", "version": "2.2.0", "kind": "private", "password_set": false,
        "items": [{"id": 4, "start": 731394420, "repeat_every": 0, "repeat_minutes": 0,
                   "until": 731394420, "repeat_mode": 0, "action": 1, "show_command": 6,
                   "weekdays": 0, "text": "Café € 5", "working_dir": "déjà",
                   "repeat_mode_name": "once", "action_name": "message",
                   "show_command_name": "iconized", "weekday_names": [],
                   "start_local": "1993-03-05T21:07:00", "until_local": "1993-03-05T21:07:00"}]})");
    EXPECT_EQ(nlohmann::json::parse(run.out), expected);
    // The keys come in the documented order.
    EXPECT_LT(run.out.find("\"format\""), run.out.find("\"header\""));
    EXPECT_LT(run.out.find("\"header\""), run.out.find("\"items\""));
    EXPECT_LT(run.out.find("\"repeat_every\""), run.out.find("\"working_dir\""));
    EXPECT_LT(run.out.find("\"working_dir\""), run.out.find("\"repeat_mode_name\""));
}

// Indexes are positions in the file, not identifiers. Index 0 is id 5, 2 is id 0, 3 is id 1 and 4
// is id 3. The unnamed day rule 7 gives a null repeat_mode_name.
TEST_F(ReadCommandsTest, DumpNamesEveryKindOfValueAndNullsWhatHasNoName) {
    const auto dump = nlohmann::json::parse(RunCli({"dump", Mixed()}).out);
    const struct {
        std::size_t index;
        const char* repeatMode;
        const char* action;
        const char* weekdays;
        const char* start;
        const char* until;
    } cases[] = {
        {0, R"("once")", R"("message")", "[]", R"("1993-03-05T09:30:00")",
         R"("1993-03-05T09:30:00")"},
        {2, R"("weekly")", R"("command")", R"(["Mon","Fri"])", R"("1993-03-05T09:00:00")",
         R"("1993-03-05T10:00:00")"},
        {3, R"("monthly")", R"("reboot-system")", "[]", R"("1994-01-31T13:05:00")",
         R"("1994-01-31T13:05:00")"},
        {4, "null", R"("command")", "[]", R"("1993-03-05T10:00:00")", R"("1993-03-05T10:00:00")"},
    };
    for (const auto& c : cases) {
        const auto& item = dump["items"][c.index];
        EXPECT_EQ(item["repeat_mode_name"], nlohmann::json::parse(c.repeatMode)) << c.index;
        EXPECT_EQ(item["action_name"], nlohmann::json::parse(c.action)) << c.index;
        EXPECT_EQ(item["weekday_names"], nlohmann::json::parse(c.weekdays)) << c.index;
        EXPECT_EQ(item["start_local"], nlohmann::json::parse(c.start)) << c.index;
        EXPECT_EQ(item["until_local"], nlohmann::json::parse(c.until)) << c.index;
    }

    // Each value here has no name or no local breakdown: no start, an until of -5, action 9 and
    // show command 3. Each comes out as JSON null, not as an error.
    EventFields none = Fields(kInvalidTime, kOneDay, 9, "x");
    none.until = -5;
    none.showCommand = 3;
    const std::string path =
        Write("none.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {{1, none}}));
    const auto item = nlohmann::json::parse(RunCli({"dump", path}).out)["items"][0];
    EXPECT_TRUE(item["start_local"].is_null());
    EXPECT_TRUE(item["until_local"].is_null());
    EXPECT_TRUE(item["action_name"].is_null());
    EXPECT_TRUE(item["show_command_name"].is_null());
    // The raw start is still written, and kInvalidTime is dumped as -1.
    EXPECT_EQ(item["start"], -1);
}

TEST_F(ReadCommandsTest, InfoListAndNextAlsoSpeakJson) {
    const std::string path = Mixed();
    const auto info = nlohmann::json::parse(RunCli({"info", path, "--json"}).out);
    EXPECT_EQ(info, nlohmann::json::parse(R"({"header": "2.2.0P", "version": "2.2.0",
        "kind": "private", "password_set": false, "items": 5})"));

    // The JSON list keeps the text list's order, so entry 0 is the 01/31/94 monthly item with id
    // 1.
    const auto list = nlohmann::json::parse(RunCli({"list", path, "--24h", "--json"}).out);
    ASSERT_EQ(list.size(), 5u);
    // A raw string with its own delimiter: the repeat column holds ")\"".
    EXPECT_EQ(list[0], nlohmann::json::parse(R"json({"id": 1,
        "line": "01/31/94\t13:05\t(Monthly)\tReboot System", "date": "01/31/94",
        "time": "13:05", "repeat": "(Monthly)", "event": "Reboot System"})json"));
    // The item with an unknown day rule shows a line of three columns.
    EXPECT_EQ(list[4]["id"], 3);
    // The line is split on tabs. "(odd" has no fourth column, so event is empty.
    EXPECT_EQ(list[4]["repeat"], "(odd");
    EXPECT_EQ(list[4]["event"], "");

    // Both firings share one minute, so they come in file order: id 5 before id 2.
    const auto next =
        RunCli({"next", path, "--from", "1993-03-05 09:30", "--count", "2", "--json"});
    ASSERT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(nlohmann::json::parse(next.out), nlohmann::json::parse(R"([
        {"minute": "1993-03-05T09:30:00", "time": 731352600, "id": 5, "event": "Banana"},
        {"minute": "1993-03-05T09:30:00", "time": 731352600, "id": 2, "event": "apple"}])"));
}

// In a 2.0.0 file the start's four bytes are converted. Here 88 B2 31 B1 reads back as 763749000,
// the value of the current format's bytes 88 E2 85 2D. The until is kept as stored, the bytes read
// as a signed little-endian 32-bit value, 0xB131B288 = -1322143096.
TEST_F(ReadCommandsTest, OldVersionFileHasItsStartConvertedAndItsUntilAsStored) {
    const std::string path =
        Write("old.mvd", WorkedExample("2.0.0p", "\x88\xB2\x31\xB1", "\x88\xB2\x31\xB1"));
    const auto dump = nlohmann::json::parse(RunCli({"dump", path}).out);
    EXPECT_EQ(dump["version"], "2.0.0");
    EXPECT_EQ(dump["items"][0]["start"], 763749000);  // bytes 88 E2 85 2D
    EXPECT_EQ(dump["items"][0]["until"], -1322143096);
    // With repeat flag 0 the repeat column reads "(Daily/Weekly)", without the "Repeat" that
    // MixedItems' entry 2 shows. 1994-03-15 is a Tuesday inside the 0x3E weekday bits, so due
    // lists the item's identifier 0.
    EXPECT_EQ(RunCli({"list", path, "--24h"}).out, "03/15/94\t08:30\t(Daily/Weekly)\tBACKUP.BAT\n");
    EXPECT_EQ(RunCli({"due", path, "--at", "1994-03-15 08:30"}).out, "0\n");
}

// 1993-03-05 is a Friday. The 09:00 window with a 15-minute step fires at 09:00, 09:15, 09:30,
// 09:45 and 10:00, so 09:30 is its third firing and 09:40 matches nothing. The ids come out in
// file order: 5, 2, 0.
TEST_F(ReadCommandsTest, DueListsItemsOfThatMinuteInListOrder) {
    const std::string path = Mixed();
    const struct {
        const char* at;
        const char* ids;
    } cases[] = {
        {"1993-03-05 09:30", "5\n2\n0\n"},  // two one-day items and the repeat window's 3rd firing
        {"1993-03-05 09:40", ""},
        {"1993-03-08 10:00", "0\n"},  // Monday, the window's last minute
        {"1993-03-09 09:00", ""},     // Tuesday is not one of its days
        {"1993-03-31 13:05", "1\n"},  // monthly on the 31st
        {"1993-04-30 13:05", ""},
        {"1993-03-05 10:00", "0\n"},  // the item with day rule 7 never fires
    };
    for (const auto& c : cases) {
        const auto run = RunCli({"due", path, "--at", c.at});
        EXPECT_EQ(run.status, 0) << c.at;
        EXPECT_EQ(run.out, c.ids) << c.at;
    }
}

// After Friday's 10:00, the Monday and Friday window next opens on Monday 03-08 at 09:00. Firings
// in the same minute keep file order.
TEST_F(ReadCommandsTest, NextListsFiringsInTimeOrder) {
    const auto run = RunCli({"next", Mixed(), "--from", "1993-03-05 09:30", "--count", "7"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "1993-03-05 09:30\t5\tBanana\n"
              "1993-03-05 09:30\t2\tapple\n"
              "1993-03-05 09:30\t0\tnotepad.exe\n"
              "1993-03-05 09:45\t0\tnotepad.exe\n"
              "1993-03-05 10:00\t0\tnotepad.exe\n"
              "1993-03-08 09:00\t0\tnotepad.exe\n"
              "1993-03-08 09:15\t0\tnotepad.exe\n");
    // Without --count, ten firings are printed. From Monday 03-29, that many reaches the monthly
    // item on the 31st.
    const auto tenByDefault = RunCli({"next", Mixed(), "--from", "1993-03-29 09:00"});
    EXPECT_EQ(std::count(tenByDefault.out.begin(), tenByDefault.out.end(), '\n'), 10);
    EXPECT_NE(tenByDefault.out.find("1993-03-31 13:05\t1\tReboot System\n"), std::string::npos);
}

// The search ends one year after --from, at 1994-03-05 09:30 exclusive, so the item one minute
// earlier is shown and the one on the limit is not. An item before --from never shows.
TEST_F(ReadCommandsTest, NextLooksOneYearAhead) {
    const std::string path = Write(
        "year.mvd",
        ScheduleBytes(ScheduleKind::PrivateKind,
                      {{0, Fields(FromLocal(1994, 3, 5, 9, 29, 0), kOneDay, kMessage, "inside")},
                       {1, Fields(FromLocal(1994, 3, 5, 9, 30, 0), kOneDay, kMessage, "outside")},
                       {2, Fields(FromLocal(1993, 3, 5, 9, 29, 0), kOneDay, kMessage, "past")}}));
    EXPECT_EQ(RunCli({"next", path, "--from", "1993-03-05 09:30"}).out,
              "1994-03-05 09:29\t0\tinside\n");
}

// Weekly mode with all seven weekday bits is a daily item. Where spring forward skips its time, it
// fires once, at the first minute after the gap. Where fall back repeats its time, it still fires
// only once that day.
TEST_F(ReadCommandsTest, NextAndDueFireADailyItemOnceOnTheClockChangeDays) {
    const struct {
        const char* zone;
        int hour, minute;
        const char* from;
        const char* firings;
        const char* dueAt;  // the minute after the gap, where `due` lists the item
    } cases[] = {
        {"Europe/Berlin", 2, 30, "2026-03-28 00:00",
         "2026-03-28 02:30\t1\tdaily\n2026-03-29 03:00\t1\tdaily\n2026-03-30 02:30\t1\tdaily\n",
         "2026-03-29 03:00"},
        {"Europe/Berlin", 2, 30, "2026-10-24 00:00",
         "2026-10-24 02:30\t1\tdaily\n2026-10-25 02:30\t1\tdaily\n2026-10-26 02:30\t1\tdaily\n",
         nullptr},
        {"PST8PDT", 2, 30, "2026-03-07 00:00",
         "2026-03-07 02:30\t1\tdaily\n2026-03-08 03:00\t1\tdaily\n2026-03-09 02:30\t1\tdaily\n",
         "2026-03-08 03:00"},
        {"PST8PDT", 1, 30, "2026-10-31 00:00",
         "2026-10-31 01:30\t1\tdaily\n2026-11-01 01:30\t1\tdaily\n2026-11-02 01:30\t1\tdaily\n",
         nullptr},
    };
    for (const auto& c : cases) {
        // The zone is set before FromLocal runs, so the January start is a local time of that
        // zone. The child process sees the same zone.
        const ScopedZone zone(c.zone);  // the built program inherits it
        const CalendarTime start = FromLocal(2026, 1, 1, c.hour, c.minute, 0);
        const std::string path = Write(
            "daily.mvd", ScheduleBytes(ScheduleKind::PrivateKind,
                                       {{1, Fields(start, kWeekly, kCommand, "daily", 0x7F)}}));
        const auto run = RunCli({"next", path, "--from", c.from, "--count", "3"});
        EXPECT_EQ(run.status, 0) << c.zone;
        EXPECT_EQ(run.out, c.firings) << c.zone << " " << c.from;
        // A repeated hour has no gap minute to check with due, so those cases leave dueAt null.
        if (c.dueAt != nullptr) {
            EXPECT_EQ(RunCli({"due", path, "--at", c.dueAt}).out, "1\n") << c.zone;
        }
    }
}

// The header is one length byte plus six characters, so bytes 7 and 8 are FF FF and byte 9 is the
// low byte of the list record's schema.
TEST_F(ReadCommandsTest, RefusedAndDamagedFilesGiveTheProgramsTexts) {
    const std::string good = ScheduleBytes(ScheduleKind::PrivateKind, MixedItems());
    std::string badSchema = good;
    badSchema[9] = 1;  // the list's class record: schema 1
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"lower-mark.mvd", WithHeader(good, "2.2.0p"), "Not a valid private file"},
        {"old-upper.mvd", WithHeader(good, "2.0.0P"), "Not a valid private file"},
        {"old-group.mvd", WithHeader(ScheduleBytes(ScheduleKind::GroupKind, {}), "2.0.0G"),
         "Not a valid group file"},
        {"newer.mvd", WithHeader(good, "2.3.0P"),
         "You need a newer version of Marvend to read this file"},
        {"mark-only.mvd", WithHeader(good, "P"),
         "You need a newer version of Marvend to read this file"},
        {"cut.mvd", good.substr(0, good.size() - 3), "Error reading file"},
        {"schema.mvd", badSchema, "Error reading file"},
        {"empty.mvd", "", "Error reading file"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        // All three reading commands must refuse in the same way: status 1, nothing on stdout, and
        // one line on stderr of program name, path and message.
        for (const char* command : {"info", "list", "dump"}) {
            const auto run = RunCli({command, path});
            EXPECT_EQ(run.status, 1) << c.name << " " << command;
            EXPECT_EQ(run.out, "") << c.name;
            EXPECT_EQ(run.err, "marvend-cli: " + path + ": " + c.message + "\n") << c.name;
        }
    }
    // A file that cannot be opened adds the system's error text after "Cannot open file".
    const auto missing = RunCli({"info", dir_ / "missing.mvd"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "marvend-cli: " + (dir_ / "missing.mvd") +
                               ": Cannot open file: No such file or directory\n");
}

// A header with no kind mark cannot be read until --as names the kind. Without it the command
// fails with status 1, and the message points to --as.
TEST_F(ReadCommandsTest, AsDecidesOnlyForAHeaderWithoutAKindMark) {
    const std::string privatePath =
        Write("p.mvd", WithHeader(ScheduleBytes(ScheduleKind::PrivateKind, MixedItems()), "2.1.0"));
    const auto unknown = RunCli({"info", privatePath});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("--as"), std::string::npos);
    EXPECT_EQ(RunCli({"info", privatePath, "--as", "private"}).out,
              "header: 2.1.0\nversion: 2.1.0\nkind: private\npassword_set: no\nitems: 5\n");

    const std::string groupPath =
        Write("g.mvd",
              WithHeader(ScheduleBytes(ScheduleKind::GroupKind, MixedItems(), "stored"), "2.1.0"));
    EXPECT_EQ(RunCli({"info", groupPath, "--as", "group"}).out,
              "header: 2.1.0\nversion: 2.1.0\nkind: group\npassword_set: yes\nitems: 5\n");

    // A mark that names a kind wins over --as.
    const std::string marked = Write("m.mvd", ScheduleBytes(ScheduleKind::GroupKind, {}));
    // When the header carries a mark, --as is ignored. An --as value other than private or group
    // is still a usage error.
    EXPECT_NE(RunCli({"info", marked, "--as", "private"}).out.find("kind: group"),
              std::string::npos);
    EXPECT_EQ(RunCli({"info", marked, "--as", "other"}).status, 2);
}

// Each minute must be zero-padded, exist on the calendar and exist in the local zone. 24:00, 30
// February, the year 1960 and 02:30 on the spring-forward day are all rejected with usage text.
TEST_F(ReadCommandsTest, BadMinutesAreUsageErrors) {
    const std::string path = Mixed();
    for (const char* at :
         {"1993-3-5 09:30", "1993-02-30 09:30", "1993-03-05 24:00", "1960-01-01 00:00",
          "2026-03-08 02:30" /* skipped by the clock change */}) {
        const auto run = RunCli({"due", path, "--at", at});
        EXPECT_EQ(run.status, 2) << at;
        EXPECT_NE(run.err.find("Usage:"), std::string::npos) << at;
    }
    EXPECT_EQ(RunCli({"due", path}).status, 2);
    // --count takes a whole number from 1 to 10000. Zero, negatives, 10001 and non-numbers give
    // status 2.
    for (const char* count : {"-1", "0", "10001", "many"}) {
        EXPECT_EQ(RunCli({"next", path, "--count", count}).status, 2) << count;
    }
    EXPECT_EQ(RunCli({"next", path, "--from", "1993-03-05 09:30", "--count", "10000"}).status, 0);
}

// Each command must appear twice in the help: indented by two spaces and followed by a space, and
// in a "marvend-cli NAME FILE" synopsis.
TEST(CliHelpTest, HelpDescribesEveryCommand) {
    const auto run = RunCli({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* command :
         {"info", "list", "dump", "due", "next", "new", "add", "delete", "convert"}) {
        EXPECT_NE(run.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        EXPECT_NE(run.out.find(std::string("marvend-cli ") + command + " FILE"), std::string::npos)
            << command;
    }
    // With no arguments, the usage goes to stderr with status 2, and it includes the two-file
    // synopsis of convert.
    const auto none = RunCli({});
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("marvend-cli convert FILE OUT"), std::string::npos);
    const auto unknown = RunCli({"frobnicate", "x"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "marvend-cli: unknown command 'frobnicate'");

    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "marvend-cli 2.2.0\n");
}

}  // namespace
}  // namespace marvend
