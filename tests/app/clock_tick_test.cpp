// SPDX-License-Identifier: MIT
#include "app/clock_tick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/action_executor.h"
#include "engine/log_file.h"
#include "model/display_line.h"
#include "support/core_rig.h"
#include "support/fake_launcher.h"
#include "support/fake_power.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// "hh:mm <text>" for each firing, the minute being the pass's time.
std::vector<std::string> Firings(const RecordingExecutor& executor) {
    std::vector<std::string> out;
    for (const auto& f : executor.firings) {
        out.push_back(Format(f.now, "%H:%M") + " " + f.text);
    }
    return out;
}

class ClockTickTest : public ::testing::Test {
  protected:
    void Start() { ASSERT_TRUE(rig.core.Create({}).ok); }
    /// Ticks every `period` seconds up to and including `until` (local time today).
    void TickEvery(int period, int hour, int minute, int second) {
        const CalendarTime until = FromLocal(1993, 7, 4, hour, minute, second);
        while (rig.clock.Now() + period <= until) {
            rig.clock.Advance(period);
            rig.core.OnClockTick();
        }
    }
    CoreRig rig;
};

TEST_F(ClockTickTest, OnePassPerMinuteAndNoneForTheStartMinute) {
    Start();  // 10:00:30
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 10, 0, "at ten"));
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    TickEvery(5, 10, 2, 10);
    EXPECT_THAT(Firings(rig.executor), ElementsAre("10:01 each", "10:02 each"));
    // The first pass ran at the first tick at or after 10:01:00.
    EXPECT_EQ(rig.executor.firings[0].now, FromLocal(1993, 7, 4, 10, 1, 0));
}

TEST(NextMinuteStart, TheDeadlineIsTheNextLocalMinutesStart) {
    const std::int64_t ten = std::int64_t{FromLocal(1993, 7, 4, 10, 0, 0)} * 1000;
    const std::int64_t springForward = std::int64_t{FromLocal(1993, 4, 4, 1, 59, 30)} * 1000;
    struct Case {
        const char* zone;
        std::int64_t nowMs;
        std::int64_t expected;
        const char* what;
    };
    const Case cases[] = {
        {"PST8PDT", ten - 1, ten, "a millisecond before the minute"},
        {"PST8PDT", ten, ten + 60'000, "at the minute's start: the following one"},
        {"PST8PDT", ten + 1, ten + 60'000, "a millisecond after"},
        {"PST8PDT", ten + 59'999, ten + 60'000, "the last millisecond of the minute"},
        // The clock set back an hour and a half: the deadline follows it back.
        {"PST8PDT", ten - 5'400'000 + 10'500, ten - 5'400'000 + 60'000, "after a clock set back"},
        {"PST8PDT", springForward, springForward + 30'000, "01:59:30 to 03:00 PDT"},
        // A zone whose offset holds seconds: local minutes begin at :30 of the UTC minute.
        {"LMT+0:44:30", ten + 29'000, ten + 30'000, "an offset with seconds"},
        {"LMT+0:44:30", ten + 30'000, ten + 90'000, "an offset with seconds, at the start"},
        {"PST8PDT", -30'500, 0, "before 1970: the next UTC minute"},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.zone, 1);
        tzset();
        EXPECT_EQ(NextMinuteStartMilliseconds(c.nowMs), c.expected) << c.what;
    }
    setenv("TZ", "PST8PDT", 1);
    tzset();
}

TEST(NextWake, TheEarlierOfThePeriodAndTheNextMinute) {
    const std::int64_t minute = std::int64_t{FromLocal(1993, 7, 4, 10, 0, 0)} * 1000;
    struct Case {
        std::int64_t intoMinuteMs;
        int period;
        int expected;
    };
    const Case cases[] = {
        {0, 5, 5000},          // the period ends well before the minute does
        {30'000, 60, 30'020},  // a coarse timer wakes at the next minute instead
        {58'000, 5, 2'020},    // the next minute comes before the period ends
        {59'999, 60, 21},      //
        {54'980, 5, 5000},     // the period ends exactly at the margin
        {0, 0, 1000},          // periods outside 1 to 60 seconds are clamped
        {0, 600, 60'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextWakeMilliseconds(minute + c.intoMinuteMs, c.period), c.expected)
            << c.intoMinuteMs << " ms, period " << c.period;
    }
}

TEST_F(ClockTickTest, ASixtySecondTimerSeesEveryMinute) {
    rig.WriteIni("[Settings]\nTimeUpdateInterval=60\n");
    rig.clock.SetLocal(1993, 7, 4, 10, 0, 59);
    Start();
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    // Play the timer in milliseconds: each wake is where the core asked for it.
    std::int64_t nowMs = std::int64_t{rig.clock.Now()} * 1000 + 500;
    for (int i = 0; i < 10; ++i) {
        nowMs += rig.core.NextWakeMilliseconds(nowMs);
        rig.clock.Set(static_cast<CalendarTime>(nowMs / 1000));
        rig.core.OnClockTick();
    }
    EXPECT_THAT(Firings(rig.executor),
                ElementsAre("10:01 each", "10:02 each", "10:03 each", "10:04 each", "10:05 each",
                            "10:06 each", "10:07 each", "10:08 each", "10:09 each", "10:10 each"));
    for (const auto& firing : rig.executor.firings) {
        EXPECT_EQ(firing.now % 60, 0) << "each pass runs in the first second of its minute";
    }
}

TEST_F(ClockTickTest, RemovalsRefillThePrivateListBoxAndMarkTheScheduleModified) {
    rig.WriteIni("[Options]\nDeleteAfterExecute=YES\n");
    Start();
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 10, 1, "once"));
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    FillListBox(rig.state.privateList, rig.state.privateListBox, false);
    rig.state.privateListBox.SetCurSel(0);

    rig.clock.SetLocal(1993, 7, 4, 10, 1, 0);
    rig.core.OnClockTick();
    EXPECT_EQ(rig.state.privateList.size(), 1u);
    EXPECT_EQ(rig.state.privateListBox.GetCount(), 1);
    EXPECT_EQ(rig.state.privateListBox.GetCurSel(), ListBoxModel::kNone);
    EXPECT_TRUE(rig.state.privateModified);
    EXPECT_THAT(rig.host.EventsStartingWith("listbox:"), ElementsAre("listbox:601"));
}

TEST_F(ClockTickTest, WithoutDeleteAfterExecuteNothingIsRefilledOrMarked) {
    Start();
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 10, 1, "once"));
    rig.clock.SetLocal(1993, 7, 4, 10, 1, 0);
    rig.core.OnClockTick();
    EXPECT_THAT(Firings(rig.executor), ElementsAre("10:01 once"));
    EXPECT_EQ(rig.state.privateList.size(), 1u);
    EXPECT_FALSE(rig.state.privateModified);
    EXPECT_THAT(rig.host.EventsStartingWith("listbox:"), IsEmpty());
}

TEST_F(ClockTickTest, TitleFollowsTheDateWhileMinimised) {
    struct Case {
        bool minimised;
        const char* displayDate;
        const char* title;
    };
    const Case cases[] = {
        {true, "YES", "Marvend - 07/05"},
        {true, "NO", "Marvend"},
        {false, "YES", "Marvend"},
    };
    for (const Case& c : cases) {
        CoreRig day;
        day.WriteIni(std::string("[Options]\nDisplayDate=") + c.displayDate + "\n");
        day.clock.SetLocal(1993, 7, 4, 23, 59, 30);
        ASSERT_TRUE(day.core.Create({}).ok);
        day.host.minimised = c.minimised;
        day.clock.SetLocal(1993, 7, 5, 0, 0, 2);
        day.core.OnClockTick();
        EXPECT_EQ(day.host.title, c.title);
        EXPECT_EQ(day.host.EventsStartingWith("redraw-icon").size(), c.minimised ? 1u : 0u);
    }
}

// Where the taskbar entry stands in for the icon clock (Wayland without a tray), the title carries
// the time in every state and follows each minute and the time format.
TEST_F(ClockTickTest, ATitleThatCarriesTheClockFollowsEveryMinute) {
    struct Case {
        bool minimised;
        const char* displayDate;
        bool use24Hour;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {false, "YES", false, "Marvend - 07/04 9:41", "Marvend - 07/04 9:42"},
        {true, "YES", true, "Marvend - 07/04 9:41", "Marvend - 07/04 9:42"},
        {false, "NO", false, "Marvend - 9:41", "Marvend - 9:42"},
    };
    for (const Case& c : cases) {
        CoreRig rig;
        rig.WriteIni(std::string("[Options]\nDisplayDate=") + c.displayDate + "\n");
        rig.host.locale24Hour = c.use24Hour;
        rig.state.clockInTitle = true;
        rig.clock.SetLocal(1993, 7, 4, 9, 41, 30);
        ASSERT_TRUE(rig.core.Create({}).ok);
        rig.host.minimised = c.minimised;
        rig.core.OnShowStateChanged();
        EXPECT_EQ(rig.host.title, c.before);
        rig.clock.SetLocal(1993, 7, 4, 9, 42, 1);
        rig.core.OnClockTick();
        EXPECT_EQ(rig.host.title, c.after);
    }
    // 21:05 on the two clocks: the icon clock's form, no leading zero, no AM/PM.
    CoreRig rig;
    rig.state.clockInTitle = true;
    rig.clock.SetLocal(1993, 7, 4, 21, 5, 0);
    rig.host.locale24Hour = false;
    ASSERT_TRUE(rig.core.Create({}).ok);
    rig.core.OnShowStateChanged();
    EXPECT_EQ(rig.host.title, "Marvend - 07/04 9:05");
    rig.host.locale24Hour = true;
    rig.core.OnSettingsChange(std::nullopt);
    EXPECT_EQ(rig.host.title, "Marvend - 07/04 21:05");
    rig.core.RunCommand(CommandId::DisplayDate);
    EXPECT_EQ(rig.host.title, "Marvend - 21:05");
}

TEST_F(ClockTickTest, SameHourAndMinuteDoesNothingEvenOnAnotherDay) {
    Start();
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    rig.host.minimised = true;
    rig.clock.SetLocal(1993, 7, 5, 10, 0, 45);  // the date set forward by one day
    rig.core.OnClockTick();
    EXPECT_THAT(rig.executor.firings, IsEmpty());
    EXPECT_THAT(rig.host.EventsStartingWith("title:"), IsEmpty());
    EXPECT_THAT(rig.host.EventsStartingWith("redraw-icon"), IsEmpty());
    EXPECT_EQ(rig.state.lastTick, FromLocal(1993, 7, 4, 10, 0, 30));
}

TEST_F(ClockTickTest, SettingTheClockBackRunsThatMinuteAtOnce) {
    rig.clock.SetLocal(1993, 7, 4, 10, 5, 10);
    Start();
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    rig.clock.SetLocal(1993, 7, 4, 9, 0, 0);
    rig.core.OnTimeChanged();
    EXPECT_THAT(Firings(rig.executor), ElementsAre("09:00 each"));
}

TEST_F(ClockTickTest, GroupRefreshCadence) {
    struct Case {
        int cadence;
        std::vector<int> minutes;
    };
    const Case cases[] = {
        {15, {0, 15, 30, 45, 0}},
        {7, {0, 7, 14, 21, 28, 35, 42, 49, 56, 0}},
        {59, {0, 59, 0}},
    };
    for (const Case& c : cases) {
        CoreRig group;
        group.WriteIni("[Settings]\nGroupRefreshRate=" + std::to_string(c.cadence) + "\n");
        group.clock.SetLocal(1993, 7, 4, 9, 59, 30);
        ASSERT_TRUE(group.core.Create({}).ok);
        group.state.groupMode = true;
        std::vector<int> refreshed;
        group.files.effects.emplace_back(
            "refresh", [&] { refreshed.push_back(ToLocal(group.state.lastTick)->minute); });
        for (int minute = 0; minute <= 60; ++minute) {
            group.clock.SetLocal(1993, 7, 4, 10, minute, 1);
            group.core.OnClockTick();
        }
        EXPECT_EQ(refreshed, c.minutes) << "cadence " << c.cadence;
    }
}

TEST_F(ClockTickTest, GroupPassRunsOnTheRefreshedListAndNeverRemoves) {
    rig.WriteIni("[Options]\nDeleteAfterExecute=YES\n");
    Start();
    rig.state.groupMode = true;
    rig.state.groupList.AddItem(OneDayItem(1993, 7, 4, 10, 15, "old"));
    // The refresh at 10:15 replaces the list; the pass fires what the refresh left.
    rig.files.effects.emplace_back("refresh", [&] {
        rig.state.groupList.ClearItems();
        rig.state.groupList.AddItem(OneDayItem(1993, 7, 4, 10, 15, "new"));
    });
    rig.clock.SetLocal(1993, 7, 4, 10, 15, 0);
    rig.core.OnClockTick();
    EXPECT_THAT(Firings(rig.executor), ElementsAre("10:15 new"));
    EXPECT_EQ(rig.state.groupList.size(), 1u);
    EXPECT_FALSE(rig.state.groupModified);

    // Out of group mode neither refresh nor group pass runs.
    rig.state.groupMode = false;
    rig.clock.SetLocal(1993, 7, 4, 10, 30, 0);
    rig.core.OnClockTick();
    EXPECT_EQ(rig.files.Count("refresh"), 1);
}

/// Carries items out like the recording executor; an item whose text begins with "ask" holds the
/// pass inside a question, as a restart item's end-of-session questions do.
class QuestioningExecutor : public ItemExecutor {
  public:
    explicit QuestioningExecutor(ScriptedUiHost& host) : host_(host) {}
    void CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) override {
        recorder.CarryOut(item, now, printLog);
        if (item.m_text.starts_with("ask")) {
            host_.AskYesNo("Marvend", item.m_text);
        }
        recorder.firings.push_back({-1, "done " + item.m_text, now, printLog, false});
    }
    RecordingExecutor recorder;

  private:
    ScriptedUiHost& host_;
};

// Should a pass ever sit in a question, a tick from the nested event loop leaves the list alone
// and its minute to the first tick after the pass: no minute is replayed late in a burst.
TEST_F(ClockTickTest, ATickInsideAPassLeavesItsMinuteToTheNextTick) {
    QuestioningExecutor executor(rig.host);
    rig.core.Attach(executor, rig.files);
    rig.WriteIni("[Options]\nDeleteAfterExecute=YES\n");
    Start();
    auto& list = rig.state.privateList;
    list.AddItem(OneDayItem(1993, 7, 4, 10, 1, "ask at 10:01"));
    list.AddItem(OneDayItem(1993, 7, 4, 10, 2, "at 10:02"));
    list.AddItem(OneDayItem(1993, 7, 4, 10, 3, "at 10:03"));

    rig.host.duringModal = [&] {
        rig.clock.SetLocal(1993, 7, 4, 10, 2, 0);
        rig.core.OnClockTick();
        EXPECT_EQ(rig.state.lastTick, FromLocal(1993, 7, 4, 10, 1, 0));
        EXPECT_EQ(list.size(), 3u) << "nothing is removed from under the open pass";
    };
    rig.host.yesNoAnswers = {true};
    rig.clock.SetLocal(1993, 7, 4, 10, 1, 0);
    rig.core.OnClockTick();
    EXPECT_FALSE(rig.core.tick().InPass());
    rig.host.duringModal = nullptr;
    for (int minute : {2, 3}) {
        rig.clock.SetLocal(1993, 7, 4, 10, minute, 5);
        rig.core.OnClockTick();
    }
    EXPECT_THAT(Firings(executor.recorder),
                ElementsAre("10:01 ask at 10:01", "10:01 done ask at 10:01", "10:02 at 10:02",
                            "10:02 done at 10:02", "10:03 at 10:03", "10:03 done at 10:03"));
    EXPECT_TRUE(list.empty());
}

// A restart item asks about unsaved changes after its pass; while the question is open the clock
// runs on and each later minute's item is launched in its own minute. The answer acts when given.
TEST_F(ClockTickTest, ARestartQuestionHoldsNoMinuteBack) {
    FakeLauncher launcher;
    FakePower power;
    std::ostringstream errors;
    ActionExecutor executor(launcher, rig.core, power, LogPathIn(rig.dir.path()), errors);
    rig.core.Attach(executor, rig.files);
    Start();
    rig.state.privateModified = true;
    auto& list = rig.state.privateList;
    EventFields restart;
    restart.start = FromLocal(1993, 7, 4, 10, 1, 0);
    restart.action = static_cast<std::uint16_t>(ActionKind::RestartWindows);
    list.AddItem(std::make_unique<MarvendEvent>(restart));
    list.AddItem(OneDayItem(1993, 7, 4, 10, 2, "job-2"));
    list.AddItem(OneDayItem(1993, 7, 4, 10, 3, "job-3"));

    std::vector<std::string> launched;
    rig.host.duringModal = [&] {
        for (int minute : {2, 3}) {
            rig.clock.SetLocal(1993, 7, 4, 10, minute, 5);
            rig.core.OnClockTick();
            ASSERT_FALSE(launcher.calls.empty());
            launched.push_back(Format(rig.clock.Now(), "%H:%M ") +
                               launcher.calls.back().commandText);
        }
        EXPECT_TRUE(power.requests.empty()) << "nothing acts before the answer";
    };
    rig.host.yesNoAnswers = {true};
    rig.clock.SetLocal(1993, 7, 4, 10, 1, 5);
    rig.core.OnClockTick();

    EXPECT_THAT(launched, ElementsAre("10:02 job-2", "10:03 job-3"));
    EXPECT_THAT(rig.host.Dialogue(),
                ElementsAre("ask:Marvend|Private file modified.  Close anyway?"));
    EXPECT_THAT(power.requests, ElementsAre("end session"));
}

// The Edit dialog and the password dialogs are open while minutes go by: each minute's pass runs
// in its minute.
TEST_F(ClockTickTest, DialogsHoldNoMinuteBack) {
    Start();
    rig.state.privateList.AddItem(EveryMinuteItem("each"));
    for (CommandId command : {CommandId::AddItem, CommandId::AddGroupItem}) {
        rig.executor.firings.clear();
        rig.host.duringModal = [&] {
            for (int i = 0; i < 2; ++i) {
                rig.clock.Advance(60);
                rig.core.OnClockTick();
                ASSERT_FALSE(rig.executor.firings.empty());
                EXPECT_EQ(rig.executor.firings.back().now, rig.clock.Now());
            }
        };
        rig.host.editAnswers = {std::nullopt};
        rig.host.passwordSetTries = {std::nullopt};
        ASSERT_TRUE(rig.core.RunCommand(command));
        EXPECT_EQ(rig.executor.firings.size(), 2u) << static_cast<int>(command);
        rig.host.editAnswers.clear();
        rig.host.passwordSetTries.clear();
    }
}

TEST_F(ClockTickTest, DestroyedDuringAQuestionTheListsGoAfterThePass) {
    QuestioningExecutor executor(rig.host);
    rig.core.Attach(executor, rig.files);
    Start();
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 10, 1, "ask"));
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 10, 1, "after"));
    rig.host.duringModal = [&] {
        rig.core.Destroy();
        EXPECT_EQ(rig.state.privateList.size(), 2u);
    };
    rig.host.yesNoAnswers = {true};
    rig.clock.SetLocal(1993, 7, 4, 10, 1, 0);
    rig.core.OnClockTick();
    EXPECT_TRUE(rig.core.destroyed());
    EXPECT_TRUE(rig.state.privateList.empty());
    EXPECT_FALSE(rig.host.timerRunning);
    rig.clock.SetLocal(1993, 7, 4, 10, 2, 0);
    rig.core.OnClockTick();  // a late tick after destruction does nothing
}

// The laptop travels: the list, the due minute and the cached breakdowns all follow the new zone
// at once, and none keeps the old one until the file is opened again.
TEST_F(ClockTickTest, AChangedTimeZoneMovesLinesDueMinutesAndCachesTogether) {
    Start();                                                   // 10:00:30 Pacific daylight time
    const CalendarTime at = FromLocal(1993, 7, 4, 11, 30, 0);  // 14:30 on the east coast
    auto& list = rig.state.privateList;
    list.AddItem(OneDayItem(1993, 7, 4, 11, 30, "trip"));
    ASSERT_EQ(list.at(0).StartParts()->hour, 11);  // cached in the old zone
    FillListBox(list, rig.state.privateListBox, rig.state.use24Hour);

    struct RestoreZone {
        ~RestoreZone() {
            setenv("TZ", "PST8PDT", 1);
            ResetTimeZone();
        }
    } restore;
    setenv("TZ", "EST5EDT", 1);
    rig.host.events.clear();
    rig.core.OnTimeZoneChanged();

    EXPECT_EQ(list.at(0).StartParts()->hour, 14);
    ListBoxModel expected;
    MarvendEventList fresh;
    fresh.AddItem(OneDayItem(1993, 7, 4, 14, 30, "trip"));
    FillListBox(fresh, expected, rig.state.use24Hour);
    ASSERT_EQ(rig.state.privateListBox.GetCount(), 1);
    EXPECT_EQ(rig.state.privateListBox.GetText(0), expected.GetText(0));
    EXPECT_THAT(rig.host.EventsStartingWith("listbox:601"), testing::SizeIs(1));
    EXPECT_THAT(rig.host.EventsStartingWith("redraw-icon"), testing::SizeIs(1));

    rig.clock.Set(at + 5);
    rig.core.OnClockTick();
    EXPECT_THAT(Firings(rig.executor), ElementsAre("14:30 trip"));
}

TEST_F(ClockTickTest, TimeFormatNoticeRereadsAndRefills) {
    Start();
    rig.state.privateList.AddItem(OneDayItem(1993, 7, 4, 13, 5, "x"));
    rig.state.groupList.AddItem(OneDayItem(1993, 7, 4, 14, 5, "g"));
    rig.state.groupMode = true;
    rig.state.groupListBox.emplace();
    rig.state.displayGroup = true;

    rig.core.OnSettingsChange("windows");
    EXPECT_FALSE(rig.state.use24Hour);
    EXPECT_EQ(rig.state.privateListBox.GetCount(), 0);

    // No answer from the desktop after a notice means the 24-hour clock.
    rig.core.OnSettingsChange(std::nullopt);
    EXPECT_TRUE(rig.state.use24Hour);
    EXPECT_EQ(rig.state.privateListBox.GetText(0), DisplayLine(rig.state.privateList.at(0), true));
    EXPECT_EQ(rig.state.groupListBox->GetCount(), 1);

    rig.host.locale24Hour = false;
    rig.core.OnSettingsChange("Intl");
    EXPECT_FALSE(rig.state.use24Hour);
    EXPECT_EQ(rig.state.privateListBox.GetCount(), 1) << "emptied before the refill";

    rig.host.locale24Hour = true;
    rig.core.OnSettingsChange("INTL");  // letter case counts
    EXPECT_FALSE(rig.state.use24Hour);
}

}  // namespace
}  // namespace marvend
