// SPDX-License-Identifier: MIT
#include "app/edit_item_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_execution_host.h"
#include "support/fake_launcher.h"

namespace marvend {
namespace {

EditItemEnabled AllOn() {
    // A default EditItemEnabled has every control on; the tests switch single flags off from it.
    return {};
}

// A form that OK accepts: 03/05/93 at 10:00, repeating every 15 minutes until 10:00.
EditItemForm ValidForm() {
    // Every field the OK check reads is valid here, so each case in the table changes only what it
    // tests; the date is month, day, two-digit year.
    EditItemForm form;
    form.date = "03/05/93";
    form.startTime = "10:00";
    form.repeatEvery = true;
    // An end equal to the start is accepted, so a zero-length window with a 15-minute interval
    // passes.
    form.endTime = "10:00";
    form.repeatMinutes = "15";
    form.text = "notepad.exe readme.txt";
    return form;
}

// The 12-hour form has no leading zero on the hour and ends in a or p, hour 0 shows as 12a and
// hour 12 as 12p; the 24-hour form pads both parts to two digits.
TEST(EditItemRules, FormatTimeEntryWritesBothClocks) {
    struct Case {
        int hour, minute;
        bool use24Hour;
        const char* text;
    } cases[] = {{9, 5, true, "09:05"},    {9, 5, false, "9:05a"}, {12, 30, false, "12:30p"},
                 {0, 5, false, "12:05a"},  {0, 5, true, "00:05"},  {14, 7, false, "2:07p"},
                 {23, 59, false, "11:59p"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FormatTimeEntry(FromLocal(1993, 3, 5, c.hour, c.minute, 0), c.use24Hour), c.text);
    }
    // kInvalidTime gives an empty string instead of a time.
    EXPECT_EQ(FormatTimeEntry(kInvalidTime, false), "");
}

TEST(EditItemRules, AddModeStartsFromNow) {
    // The seconds are dropped: 14:07:30 shows as 2:07p and reads back as 14:07:00.
    const CalendarTime now = FromLocal(2026, 12, 12, 14, 7, 30);
    const EditItemDialogState twelve = AddModeState(now, false);
    EXPECT_EQ(twelve.form.date, "12/12/26");
    EXPECT_EQ(twelve.form.startTime, "2:07p");
    EXPECT_EQ(AddModeState(now, true).form.startTime, "14:07");

    EditItemForm expected;
    expected.date = "12/12/26";
    expected.startTime = "2:07p";
    // Only the date and start time differ from a default form, so add mode leaves the repeat,
    // action and text fields at their defaults.
    EXPECT_EQ(twelve.form, expected);  // one day, command line, normal, nothing else filled
    EditItemEnabled enabled;
    enabled.weekdays = false;
    enabled.repeatFields = false;
    enabled.workingDir = false;
    enabled.otherChoice = false;
    // Add mode disables the weekday boxes, the repeat fields, the working directory and the other
    // choice, matching the default radios.
    EXPECT_EQ(twelve.enabled, enabled);

    // The proposed date is accepted back, and now lands in this century.
    const EditItemOkResult ok = CheckEditItemForm(AddModeState(now, false).form);
    ASSERT_FALSE(ok.problem);
    EXPECT_EQ(ok.fields.start, FromLocal(2026, 12, 12, 14, 7, 0));
}

TEST(EditItemRules, EditModeShowsTheItem) {
    EventFields fields;
    fields.start = FromLocal(1993, 3, 5, 9, 30, 0);
    fields.until = FromLocal(1993, 3, 5, 17, 0, 0);
    fields.repeatEvery = 1;
    fields.repeatMinutes = 20;
    fields.repeatMode = 1;
    // The form keeps only 0x22 of this value, so bits outside the boxes are dropped when the item
    // is shown.
    fields.weekdays = 0x80 | 0x22;  // Monday, Friday and a bit no box shows
    fields.action = 0;
    // A showCommand of 6 shows as the Iconized radio, and Iconized turns back into 6 when OK
    // builds the item.
    fields.showCommand = 6;
    fields.text = "backup.sh";
    fields.workingDir = "/srv";

    // The 12-hour clock is asked for, so 9:30 shows as 9:30a and 17:00 as 5:00p.
    const EditItemDialogState state = EditModeState(fields, false);
    EXPECT_EQ(state.form.date, "03/05/93");
    EXPECT_EQ(state.form.startTime, "9:30a");
    EXPECT_EQ(state.form.endTime, "5:00p");
    EXPECT_TRUE(state.form.repeatEvery);
    EXPECT_EQ(state.form.repeatMinutes, "20");
    EXPECT_EQ(state.form.dayRule, DayRuleRadio::DailyWeekly);
    EXPECT_EQ(state.form.weekdays, 0x22);
    EXPECT_EQ(state.form.show, ShowRadio::Iconized);
    EXPECT_EQ(state.form.action, ActionRadio::CommandLine);
    // A non-empty working directory ticks the specify box and fills its field.
    EXPECT_TRUE(state.form.specifyWorkingDir);
    EXPECT_EQ(state.form.workingDir, "/srv");
    EditItemEnabled enabled;
    // With the command-line action, the other-choice list is the only control disabled.
    enabled.otherChoice = false;
    EXPECT_EQ(state.enabled, enabled);

    // Not repeating: the end field is empty on the 12-hour clock, filled on the 24-hour clock,
    // disabled in both.
    fields.repeatEvery = 0;
    EXPECT_EQ(EditModeState(fields, false).form.endTime, "");
    EXPECT_EQ(EditModeState(fields, true).form.endTime, "17:00");
    EXPECT_FALSE(EditModeState(fields, true).enabled.repeatFields);
    // The interval shows empty when not repeating, even though the item still holds 20.
    EXPECT_EQ(EditModeState(fields, true).form.repeatMinutes, "");
}

// Values past the known ones fall to the last radio: repeatMode 7 to Monthly, showCommand 3 to
// Hidden, action 9 to Other with Reboot System.
TEST(EditItemRules, EditModeMapsOddValuesToTheLastChoice) {
    EventFields fields;
    fields.start = FromLocal(1993, 3, 5, 9, 30, 0);
    fields.repeatMode = 7;
    fields.showCommand = 3;
    fields.action = 9;
    fields.text = "kept";
    const EditItemDialogState state = EditModeState(fields, true);
    EXPECT_EQ(state.form.dayRule, DayRuleRadio::Monthly);
    // Monthly disables the weekday boxes.
    EXPECT_FALSE(state.enabled.weekdays);
    EXPECT_EQ(state.form.show, ShowRadio::Hidden);
    EXPECT_EQ(state.form.action, ActionRadio::Other);
    EXPECT_EQ(state.form.otherChoice, "Reboot System");
    EXPECT_TRUE(state.enabled.otherChoice);
    // Under Other, Test is disabled and so is the working directory.
    EXPECT_FALSE(state.enabled.test);
    EXPECT_FALSE(state.enabled.workingDir);

    fields.action = 2;
    // Action 2 picks Restart Windows, while 9 gave Reboot System; OK maps these two choices back
    // to 2 and 3.
    EXPECT_EQ(EditModeState(fields, true).form.otherChoice, "Restart Windows");

    // A working directory enables its field even under the Message radio.
    fields.action = 1;
    fields.workingDir = "/tmp";
    const EditItemDialogState message = EditModeState(fields, true);
    EXPECT_TRUE(message.enabled.workingDir);
    // Under Message the specify box and Browse stay disabled, yet Test is enabled, since it shows
    // the message.
    EXPECT_FALSE(message.enabled.specifyWorkingDir);
    EXPECT_FALSE(message.enabled.browse);
    EXPECT_TRUE(message.enabled.test);
    // An item without a local breakdown shows empty date and time.
    fields.start = kInvalidTime;
    // kInvalidTime has no local breakdown, so both the date and the start stay empty.
    EXPECT_EQ(EditModeState(fields, false).form.date, "");
    EXPECT_EQ(EditModeState(fields, false).form.startTime, "");
}

// Each click updates only the flags tied to it and reads the form's current boxes; flags set by
// earlier clicks carry over, so the order of the calls matters.
TEST(EditItemRules, EnablingRulesChangeOnlyWhatTheirClickNames) {
    EditItemForm form;
    EditItemEnabled enabled = AllOn();
    ApplyEnablingRule(EditItemClick::OneDayOnly, form, enabled);
    EXPECT_FALSE(enabled.weekdays);
    ApplyEnablingRule(EditItemClick::DailyWeekly, form, enabled);
    EXPECT_TRUE(enabled.weekdays);
    ApplyEnablingRule(EditItemClick::Monthly, form, enabled);
    EXPECT_FALSE(enabled.weekdays);

    // form.repeatEvery is still false, so this click disables the repeat fields until the box is
    // ticked.
    ApplyEnablingRule(EditItemClick::RepeatEvery, form, enabled);
    EXPECT_FALSE(enabled.repeatFields);
    form.repeatEvery = true;
    ApplyEnablingRule(EditItemClick::RepeatEvery, form, enabled);
    EXPECT_TRUE(enabled.repeatFields);

    // Other keeps repeatFields on from the step before, keeps otherChoice on, and turns off
    // Browse, the show radios, the working directory, its box and Test.
    ApplyEnablingRule(EditItemClick::Other, form, enabled);
    EditItemEnabled other = AllOn();
    other.weekdays = false;
    other.browse = other.showRadios = other.workingDir = other.specifyWorkingDir = false;
    other.test = false;
    EXPECT_EQ(enabled, other);

    // Message turns otherChoice off and Test on, but leaves Browse, the show radios and the
    // working directory off as Other left them.
    ApplyEnablingRule(EditItemClick::Message, form, enabled);
    other.otherChoice = false;
    other.test = true;
    EXPECT_EQ(enabled, other);

    form.specifyWorkingDir = true;
    // CommandLine with the box ticked turns everything on except the weekdays, still off from
    // Monthly, and the other choice.
    ApplyEnablingRule(EditItemClick::CommandLine, form, enabled);
    EditItemEnabled commandLine = AllOn();
    commandLine.weekdays = false;
    commandLine.otherChoice = false;
    EXPECT_EQ(enabled, commandLine);

    form.specifyWorkingDir = false;
    // Unticking the box then disables only the working directory field.
    ApplyEnablingRule(EditItemClick::SpecifyWorkingDir, form, enabled);
    EXPECT_FALSE(enabled.workingDir);
}

// Checks run in a fixed order (date, start, end, end before start, interval, then range), and only
// the first failure is reported; each case starts from ValidForm.
TEST(EditItemRules, OkReportsTheFirstProblemInOrder) {
    struct Case {
        const char* what;
        void (*change)(EditItemForm&);
        std::optional<EditItemProblem> problem;
    } cases[] = {
        {"valid", [](EditItemForm&) {}, std::nullopt},
        {"every field wrong",
         [](EditItemForm& f) {
             // With every field wrong, the date error wins because the date is checked first.
             f.date = "1/2/00";
             f.startTime = "24:00";
             f.endTime = "x";
             f.repeatMinutes = "0";
         },
         EditItemProblem::InvalidDate},
        {"time, end and interval wrong",
         [](EditItemForm& f) {
             // A minute of 60 is refused, and that start error comes before the bad end.
             f.startTime = "9:60";
             f.endTime = "x";
         },
         EditItemProblem::InvalidTime},
        {"end wrong", [](EditItemForm& f) { f.endTime = "9:5 pm"; },
         EditItemProblem::InvalidEndTime},
        {"end before start", [](EditItemForm& f) { f.endTime = "9:59"; },
         EditItemProblem::EndBeforeStart},
        {"end a minute earlier in 12-hour form", [](EditItemForm& f) { f.endTime = "9:59a"; },
         EditItemProblem::EndBeforeStart},
        {"interval 0", [](EditItemForm& f) { f.repeatMinutes = "0"; },
         EditItemProblem::InvalidRepeatInterval},
        {"interval empty", [](EditItemForm& f) { f.repeatMinutes = ""; },
         EditItemProblem::InvalidRepeatInterval},
        {"interval not a number", [](EditItemForm& f) { f.repeatMinutes = "5x"; },
         EditItemProblem::InvalidRepeatInterval},
        {"interval too large", [](EditItemForm& f) { f.repeatMinutes = "65536"; },
         EditItemProblem::InvalidRepeatInterval},
        {"not repeating: end and interval are not read",
         [](EditItemForm& f) {
             // Without Repeat Every neither the end nor the interval is parsed, so garbage in them
             // passes.
             f.repeatEvery = false;
             f.endTime = "garbage";
             f.repeatMinutes = "garbage";
         },
         std::nullopt},
        {"only 11 characters of a field are read",
         [](EditItemForm& f) { f.startTime = "10:00      junk"; }, EditItemProblem::InvalidTime},
        // A schedule file's times end at 2038-01-19 03:14:07 UTC (19:14 on the 18th here).
        {"a date past the file's last time", [](EditItemForm& f) { f.date = "1/19/38"; },
         EditItemProblem::DateOutOfRange},
        {"a year the file cannot hold", [](EditItemForm& f) { f.date = "6/1/45"; },
         EditItemProblem::DateOutOfRange},
        {"the window's end past the last time",
         [](EditItemForm& f) {
             // 1/18/38 at 10:00 is in range, but an end of 19:15 lies past 19:14, the last local
             // minute the file can hold.
             f.date = "1/18/38";
             f.endTime = "19:15";
         },
         EditItemProblem::DateOutOfRange},
        {"the window's end at the last minute",
         [](EditItemForm& f) {
             f.date = "1/18/38";
             // An end at 19:14 itself is still accepted, so the limit includes that minute.
             f.endTime = "19:14";
         },
         std::nullopt},
        {"a late end is not read when not repeating",
         [](EditItemForm& f) {
             f.date = "1/18/38";
             // The range check on the end is skipped when not repeating, like its format check.
             f.repeatEvery = false;
             f.endTime = "23:00";
         },
         std::nullopt},
        {"a format error is reported before the range",
         [](EditItemForm& f) {
             f.date = "1/19/38";
             // Both the date and the start are bad, but the start's format error comes before the
             // range check.
             f.startTime = "25:00";
         },
         EditItemProblem::InvalidTime},
    };
    for (const auto& c : cases) {
        EditItemForm form = ValidForm();
        c.change(form);
        EXPECT_EQ(CheckEditItemForm(form).problem, c.problem) << c.what;
    }
    EXPECT_EQ(EditItemProblemText(EditItemProblem::InvalidDate), "Invalid Date");
    EXPECT_EQ(EditItemProblemText(EditItemProblem::InvalidTime), "Invalid Time");
    EXPECT_EQ(EditItemProblemText(EditItemProblem::InvalidEndTime), "Invalid End Time");
    EXPECT_EQ(EditItemProblemText(EditItemProblem::EndBeforeStart),
              "End Time is before Start Time");
    EXPECT_EQ(EditItemProblemText(EditItemProblem::InvalidRepeatInterval),
              "Invalid repeat interval");
    // DateOutOfRange shares the Invalid Date title and differs only by its reason, which mentions
    // 1970; InvalidDate has no reason.
    EXPECT_EQ(EditItemProblemText(EditItemProblem::DateOutOfRange), "Invalid Date");
    EXPECT_EQ(EditItemProblemReason(EditItemProblem::InvalidDate), "");
    EXPECT_NE(EditItemProblemReason(EditItemProblem::DateOutOfRange).find("1970"),
              std::string_view::npos);
}

TEST(EditItemRules, AWholeDateTakesAnyYearTheFileHolds) {
    EditItemForm form = ValidForm();
    form.date = "garbage";  // not read
    // CheckEditItemFormOn takes the date as a year, month and day, ignores form.date and uses the
    // form's 10:00 start; 2000 is accepted, while 1969 and 2040 are out of range.
    const EditItemOkResult ok = CheckEditItemFormOn({2000, 1, 2}, form);
    EXPECT_FALSE(ok.problem);
    EXPECT_EQ(ok.fields.start, FromLocal(2000, 1, 2, 10, 0, 0));
    EXPECT_EQ(CheckEditItemFormOn({2040, 1, 2}, form).problem, EditItemProblem::DateOutOfRange);
    EXPECT_EQ(CheckEditItemFormOn({1969, 12, 31}, form).problem, EditItemProblem::DateOutOfRange);
}

TEST(EditItemRules, OkBuildsTheItemsValues) {
    EditItemForm form = ValidForm();
    // 2/31/93 is not refused but rolls over: February 1993 has 28 days, so day 31 becomes March 3.
    form.date = "2/31/93";  // carried into March
    form.startTime = "9:05p";
    // The start is on the 12-hour clock (9:05p is 21:05) and the end on the 24-hour clock; both
    // are read.
    form.endTime = "23:30";
    // The spaces around the interval are trimmed, giving 30.
    form.repeatMinutes = "  30 ";
    form.dayRule = DayRuleRadio::OneDayOnly;
    form.weekdays = 0x41;  // disabled but checked boxes still count
    form.action = ActionRadio::Other;
    form.otherChoice = "Restart Windows";
    // The 300 bytes of text are cut to 254 in the item.
    form.text = std::string(300, 't');
    form.specifyWorkingDir = true;
    form.workingDir = "/home/me";
    form.show = ShowRadio::Iconized;

    const EditItemOkResult ok = CheckEditItemForm(form);
    ASSERT_FALSE(ok.problem);
    EXPECT_EQ(ok.fields.start, FromLocal(1993, 3, 3, 21, 5, 0));
    EXPECT_EQ(ok.fields.until, FromLocal(1993, 3, 3, 23, 30, 0));
    EXPECT_EQ(ok.fields.repeatEvery, 1);
    EXPECT_EQ(ok.fields.repeatMinutes, 30);
    EXPECT_EQ(ok.fields.repeatMode, 0);
    EXPECT_EQ(ok.fields.weekdays, 0x41);
    // Other with Restart Windows gives action 2; below, Reboot System gives 3, Message 1, Hidden a
    // show command of 0, Monthly repeatMode 2 and DailyWeekly 1.
    EXPECT_EQ(ok.fields.action, 2);
    EXPECT_EQ(ok.fields.text, std::string(254, 't'));
    EXPECT_EQ(ok.fields.workingDir, "/home/me");
    EXPECT_EQ(ok.fields.showCommand, 6);

    form.otherChoice = "Reboot System";
    form.dayRule = DayRuleRadio::Monthly;
    form.show = ShowRadio::Hidden;
    form.action = ActionRadio::Other;
    form.specifyWorkingDir = false;
    EXPECT_EQ(CheckEditItemForm(form).fields.action, 3);
    EXPECT_EQ(CheckEditItemForm(form).fields.repeatMode, 2);
    EXPECT_EQ(CheckEditItemForm(form).fields.showCommand, 0);
    // With the box unticked, the typed directory is not stored.
    EXPECT_EQ(CheckEditItemForm(form).fields.workingDir, "");
    form.action = ActionRadio::Message;
    form.dayRule = DayRuleRadio::DailyWeekly;
    EXPECT_EQ(CheckEditItemForm(form).fields.action, 1);
    EXPECT_EQ(CheckEditItemForm(form).fields.repeatMode, 1);
}

// The cases map 70 and 99 to the 1900s and 26 and 38 to the 2000s.
TEST(EditItemRules, TwoDigitYearsLandInTheirCentury) {
    struct Case {
        const char* date;
        int year;
    } cases[] = {{"12/12/26", 2026}, {"1/18/38", 2038}, {"12/31/99", 1999}, {"1/1/70", 1970}};
    for (const auto& c : cases) {
        EditItemForm form = ValidForm();
        form.date = c.date;
        const auto parts = ToLocal(CheckEditItemForm(form).fields.start);
        // ToLocal gives nothing for a time without a local breakdown, so the assertion stops the
        // loop before the dereference.
        ASSERT_TRUE(parts) << c.date;
        EXPECT_EQ(parts->year, c.year) << c.date;
    }
    // A year the dialog reads but a schedule file cannot hold is refused, not stored as "no time".
    EditItemForm late = ValidForm();
    late.date = "1/1/45";
    EXPECT_EQ(CheckEditItemForm(late).problem, EditItemProblem::DateOutOfRange);
}

TEST(EditItemRules, WithoutRepeatTheWindowKeepsThePreviousValues) {
    EditItemForm form = ValidForm();
    form.repeatEvery = false;
    EventFields previous;
    previous.repeatMinutes = 45;
    previous.until = 12345;
    // Unticking Repeat Every stores 0 but copies the interval and the end from the previous values
    // passed in.
    const EditItemOkResult ok = CheckEditItemForm(form, previous);
    EXPECT_EQ(ok.fields.repeatEvery, 0);
    EXPECT_EQ(ok.fields.repeatMinutes, 45);
    EXPECT_EQ(ok.fields.until, 12345);
}

// The text is limited to 254 bytes, and a cut that would split a UTF-8 character backs off to the
// start of that character.
TEST(EditItemRules, TextCutKeepsUtf8CharactersWhole) {
    EditItemForm form = ValidForm();
    form.text = std::string(253, 'a') + "\xC3\xA9";  // 255 bytes, the last character split at 254
    // The cut at 254 would leave a lone lead byte, so that byte goes too, leaving 253.
    EXPECT_EQ(CheckEditItemForm(form).fields.text, std::string(253, 'a'));
    form.text = std::string(253, 'a') + "\xE9\xE9";  // not UTF-8: cut at the byte
    // Bytes that are not UTF-8 are cut at exactly 254, keeping the first of the two.
    EXPECT_EQ(CheckEditItemForm(form).fields.text, std::string(253, 'a') + "\xE9");
}

// Test runs the form as it stands, with none of OK's checks, so an unreadable date does not stop
// it.
TEST(EditItemRules, TestLaunchesOrShowsWithoutChecking) {
    FakeLauncher launcher;
    FakeExecutionHost host;
    EditItemForm form;
    form.date = "not a date";
    form.text = "xterm -e top";
    form.workingDir = "/tmp";  // not used: its box is unchecked
    form.show = ShowRadio::Hidden;
    // With no result queued, the launch succeeds and nothing is returned.
    EXPECT_EQ(RunEditItemTest(form, launcher, host), std::nullopt);
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].commandText, "xterm -e top");
    EXPECT_EQ(launcher.calls[0].workingDir, "");
    // Hidden becomes a show command of 0, the same value OK stores.
    EXPECT_EQ(launcher.calls[0].showCommand, 0);

    form.specifyWorkingDir = true;
    // A queued result of 2 comes back as an error string naming the code.
    launcher.results.push_back(2);
    EXPECT_EQ(RunEditItemTest(form, launcher, host), "   Error: code 2");
    EXPECT_EQ(launcher.calls.back().workingDir, "/tmp");

    form.action = ActionRadio::Message;
    form.text = "Time to go";
    EXPECT_EQ(RunEditItemTest(form, launcher, host), std::nullopt);
    // Message beeps and then shows the text, without using the launcher.
    EXPECT_EQ(host.events, (std::vector<std::string>{"beep", "message:Time to go"}));

    form.action = ActionRadio::Other;
    // Other neither launches nor adds host events, and returns nothing.
    EXPECT_EQ(RunEditItemTest(form, launcher, host), std::nullopt);
    EXPECT_EQ(launcher.calls.size(), 2u);
    EXPECT_EQ(host.events.size(), 2u);
}

}  // namespace
}  // namespace marvend
