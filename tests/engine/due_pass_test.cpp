// SPDX-License-Identifier: MIT
#include "engine/due_pass.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "support/recording_executor.h"
#include "support/scoped_zone.h"

namespace marvend {
namespace {

// Only the lowest bit is set; the MatchesDay test shows this mask accepting a Sunday and refusing
// the Monday after it.
constexpr std::uint8_t kSundayOnly = 0x01;

CalendarTime At(int year, int month, int day, int hour, int minute, int second = 0) {
    return FromLocal(year, month, day, hour, minute, second);
}

// Start doubles as until with repeat, interval, mode, action and weekday mask all zero; the
// MatchesDay test still accepts its own date, so the zero mask does not stop this item.
std::unique_ptr<MarvendEvent> OneDay(CalendarTime start, std::string text = "x") {
    return std::make_unique<MarvendEvent>(start, 0, 0, start, 0, 0, kShowNormal, 0, std::move(text),
                                          "");
}

// Repeat-every is one and the interval is the given minutes; tests that want a fixed time rather
// than a window set m_repeatEvery to zero afterwards.
std::unique_ptr<MarvendEvent> Repeating(RepeatMode mode, CalendarTime start, CalendarTime until,
                                        int minutes, std::uint8_t weekdays = 0x7F) {
    return std::make_unique<MarvendEvent>(start, 1, static_cast<std::uint16_t>(minutes), until,
                                          static_cast<std::uint16_t>(mode), 0, kShowNormal,
                                          weekdays, "r", "");
}

// The minutes of one day, from..to inclusive, at which the item is due.
std::vector<std::string> DueMinutes(const MarvendEvent& item, int year, int month, int day) {
    std::vector<std::string> minutes;
    for (int m = 0; m < 24 * 60; ++m) {
        // Each minute is sampled at second 30, well inside it, so edge seconds play no part.
        const CalendarTime t = At(year, month, day, m / 60, m % 60, 30);
        if (t == kInvalidTime) {
            continue;
        }
        DueMinute minute(t);
        // Each local minute once: the repeated hour at the end of daylight time is not our case.
        const auto& local = minute.local();
        // When FromLocal lands on another clock reading, the asked minute is missing from this
        // day; skipping it keeps that later reading from being counted twice.
        if (local->hour * 60 + local->minute != m) {
            continue;  // a minute that does not exist on this day
        }
        if (IsDue(item, minute)) {
            minutes.push_back(Format(t, "%H:%M"));
        }
    }
    return minutes;
}

// A one-day item matches any time on its own date and nothing else, not even the same date a year
// later; a weekday rule matches only masked days.
TEST(MatchesDay, DayRules) {
    const CalendarTime friday = At(1993, 3, 5, 9, 30);  // a Friday
    auto oneDay = OneDay(friday);
    EXPECT_TRUE(MatchesDay(*oneDay, At(1993, 3, 5, 23, 59)));
    EXPECT_FALSE(MatchesDay(*oneDay, At(1993, 3, 6, 9, 30)));
    EXPECT_FALSE(MatchesDay(*oneDay, At(1994, 3, 5, 9, 30)));

    auto sundays = Repeating(RepeatMode::DailyWeekly, friday, friday, 1, kSundayOnly);
    EXPECT_TRUE(MatchesDay(*sundays, At(1993, 3, 7, 0, 0)));
    EXPECT_FALSE(MatchesDay(*sundays, At(1993, 3, 8, 0, 0)));
    auto never = Repeating(RepeatMode::DailyWeekly, friday, friday, 1, 0);
    // Days one to seven of that March cover each weekday once, so a zero mask is shown to match
    // none.
    for (int day = 1; day <= 7; ++day) {
        EXPECT_FALSE(MatchesDay(*never, At(1993, 3, day, 12, 0)));
    }

    auto unknownRule = OneDay(friday);
    // A repeat mode outside the known ones, like a start without a local breakdown, makes no day
    // match.
    unknownRule->m_repeatMode = 3;
    EXPECT_FALSE(MatchesDay(*unknownRule, friday));
    auto invalidStart = OneDay(kInvalidTime);
    EXPECT_FALSE(MatchesDay(*invalidStart, friday));
}

TEST(MatchesDay, MonthlyOnThe31stSkipsShortMonths) {
    auto item = Repeating(RepeatMode::Monthly, At(1993, 1, 31, 8, 0), At(1993, 1, 31, 8, 0), 1);
    item->m_repeatEvery = 0;
    std::vector<int> months;
    for (int month = 1; month <= 12; ++month) {
        const CalendarTime t = At(1993, month, 31, 8, 0);
        // Asking for the 31st of a short month yields a time whose local day is not 31, so those
        // months are skipped before the day rule is asked.
        if (ToLocal(t)->day == 31 && MatchesDay(*item, t)) {
            months.push_back(month);
        }
    }
    EXPECT_EQ(months, (std::vector<int>{1, 3, 5, 7, 8, 10, 12}));
    // A monthly item on the 31st does not fall back to a short month's last day.
    EXPECT_FALSE(MatchesDay(*item, At(1993, 2, 28, 8, 0)));
}

// Every second of the start minute fires and the neighbouring seconds do not; each firing records
// the passed now and print-log flag, and true marks an unrepeated one-day item as finished.
TEST(RunIfDue, OneDayItemFiresInItsMinuteOnly) {
    auto item = OneDay(At(1993, 3, 5, 9, 30));
    RecordingExecutor executor;
    EXPECT_FALSE(RunIfDue(*item, At(1993, 3, 5, 9, 29, 59), true, executor));
    EXPECT_TRUE(RunIfDue(*item, At(1993, 3, 5, 9, 30, 0), true, executor));
    EXPECT_TRUE(RunIfDue(*item, At(1993, 3, 5, 9, 30, 59), false, executor));
    EXPECT_FALSE(RunIfDue(*item, At(1993, 3, 5, 9, 31, 0), true, executor));
    ASSERT_EQ(executor.firings.size(), 2u);
    EXPECT_TRUE(executor.firings[0].printLog);
    EXPECT_FALSE(executor.firings[1].printLog);
    EXPECT_EQ(executor.firings[0].now, At(1993, 3, 5, 9, 30, 0));
}

// A window fires at start plus multiples of the interval up to and including the until time: 09:00
// to 10:00 every 15 includes 10:00, an until of 09:50 stops at 09:45, and every 7 up to 09:30 ends
// at 09:28 since 09:35 is past it.
TEST(RunIfDue, RepeatWindows) {
    struct Case {
        int startHour, startMinute, untilHour, untilMinute, every;
        std::vector<std::string> expected;
    } cases[] = {
        {9, 0, 10, 0, 15, {"09:00", "09:15", "09:30", "09:45", "10:00"}},
        {9, 0, 9, 50, 15, {"09:00", "09:15", "09:30", "09:45"}},
        {9, 0, 9, 30, 7, {"09:00", "09:07", "09:14", "09:21", "09:28"}},
        {23, 58, 23, 59, 1, {"23:58", "23:59"}},
        {9, 0, 8, 0, 1, {}},  // a window that ends before it starts never opens
    };
    for (const auto& c : cases) {
        // The dates of start and until play no part in the window.
        auto item = Repeating(RepeatMode::DailyWeekly, At(1990, 1, 1, c.startHour, c.startMinute),
                              At(1991, 6, 6, c.untilHour, c.untilMinute), c.every);
        EXPECT_EQ(DueMinutes(*item, 1993, 3, 5), c.expected)
            << c.startHour << ":" << c.startMinute << " every " << c.every;
    }
}

TEST(RunIfDue, RepeatWindowCountsRealTimeOnTheDaylightSavingDay) {
    // Daylight time began on 1993-04-04 at 02:00; 02:00 to 02:59 do not exist.
    auto item = Repeating(RepeatMode::DailyWeekly, At(1993, 1, 1, 1, 0), At(1993, 1, 1, 3, 59), 30);
    EXPECT_EQ(DueMinutes(*item, 1993, 4, 4),
              (std::vector<std::string>{"01:00", "01:30", "03:00", "03:30"}));
}

// Every real minute of the local day, as the clock shows it, with the zone's abbreviation.
std::vector<std::pair<CalendarTime, std::string>> RealMinutesOf(int year, int month, int day) {
    // Steps sixty seconds from local midnight to the next midnight, so a day whose clocks jump
    // forward yields an hour fewer entries and one that repeats an hour yields an hour more.
    std::vector<std::pair<CalendarTime, std::string>> minutes;
    const CalendarTime first = At(year, month, day, 0, 0);
    const CalendarTime next = At(year, month, day + 1, 0, 0);
    for (CalendarTime t = first; t < next; t += 60) {
        const std::time_t moment = t;
        std::tm local{};
        localtime_r(&moment, &local);
        char text[32];
        std::strftime(text, sizeof text, "%H:%M %Z", &local);
        minutes.emplace_back(t, text);
    }
    return minutes;
}

// A time inside the spring gap fires once at 03:00, the first minute after it, and a time the
// autumn clock shows twice fires only at its first occurrence, as each label's zone abbreviation
// shows.
TEST(RunIfDue, FixedTimesOnTheDaylightSavingDaysFireOnce) {
    struct Case {
        const char* zone;
        int month, day, hour, minute;
        std::vector<std::string> expected;
    } cases[] = {
        // Clocks forward: a time in the gap fires in the first minute after it.
        {"Europe/Berlin", 3, 29, 2, 30, {"03:00 CEST"}},
        {"Europe/Berlin", 3, 29, 2, 0, {"03:00 CEST"}},
        {"Europe/Berlin", 3, 29, 3, 0, {"03:00 CEST"}},
        {"Europe/Berlin", 3, 29, 1, 59, {"01:59 CET"}},
        {"PST8PDT", 3, 8, 2, 30, {"03:00 PDT"}},
        {"PST8PDT", 3, 8, 2, 59, {"03:00 PDT"}},
        // Clocks back: a time the clock shows twice fires at its first moment only.
        {"Europe/Berlin", 10, 25, 2, 30, {"02:30 CEST"}},
        {"Europe/Berlin", 10, 25, 2, 0, {"02:00 CEST"}},
        {"Europe/Berlin", 10, 25, 3, 0, {"03:00 CET"}},
        {"Europe/Berlin", 10, 25, 1, 59, {"01:59 CEST"}},
        {"PST8PDT", 11, 1, 1, 30, {"01:30 PDT"}},
        {"PST8PDT", 11, 1, 1, 0, {"01:00 PDT"}},
        {"PST8PDT", 11, 1, 2, 0, {"02:00 PST"}},
        // An ordinary day of each zone.
        {"Europe/Berlin", 7, 1, 2, 30, {"02:30 CEST"}},
        {"PST8PDT", 1, 15, 0, 0, {"00:00 PST"}},
    };
    for (const auto& c : cases) {
        const ScopedZone zone(c.zone);
        // The same time daily and monthly (set in January, where it exists) and, where the time
        // exists on the day itself, as a one-day item, all through the whole pass.
        const CalendarTime january = At(2026, 1, c.day, c.hour, c.minute);
        MarvendEventList list;
        list.AddItem(Repeating(RepeatMode::DailyWeekly, january, january, 1));
        list.AddItem(Repeating(RepeatMode::Monthly, january, january, 1));
        const CalendarTime onTheDay = At(2026, c.month, c.day, c.hour, c.minute);
        if (ToLocal(onTheDay)->hour == c.hour) {
            list.AddItem(OneDay(onTheDay, "one day"));
        }
        // Repeat-every zero makes the daily and monthly items fire at their fixed time rather than
        // through a window.
        list.at(0).m_repeatEvery = 0;
        list.at(1).m_repeatEvery = 0;
        RecordingExecutor executor;
        std::vector<std::string> fired;
        for (const auto& [minute, shown] : RealMinutesOf(2026, c.month, c.day)) {
            const std::size_t before = executor.firings.size();
            // Now sits 17 seconds into each real minute; with deletion off the list keeps its
            // size, and every item must fire in the same minute, so each firing minute adds
            // exactly one firing per item.
            RunDuePass(list, minute + 17, false, false, executor);
            if (executor.firings.size() != before) {
                EXPECT_EQ(executor.firings.size(), before + list.size()) << c.zone << " " << shown;
                fired.push_back(shown);
            }
        }
        EXPECT_EQ(fired, c.expected)
            << c.zone << " " << c.month << "-" << c.day << " " << c.hour << ":" << c.minute;
    }
}

TEST(RunIfDue, ItemsWithoutLocalTimesOrIntervalNeverFire) {
    // An invalid until, a zero interval or an invalid start each keep the window shut, and
    // RunIfDue at the start minute then returns false without firing.
    auto noUntil = Repeating(RepeatMode::DailyWeekly, At(1993, 1, 1, 9, 0), kInvalidTime, 5);
    auto noInterval =
        Repeating(RepeatMode::DailyWeekly, At(1993, 1, 1, 9, 0), At(1993, 1, 1, 10, 0), 0);
    auto noStart = Repeating(RepeatMode::DailyWeekly, kInvalidTime, At(1993, 1, 1, 10, 0), 5);
    EXPECT_TRUE(DueMinutes(*noUntil, 1993, 3, 5).empty());
    EXPECT_TRUE(DueMinutes(*noInterval, 1993, 3, 5).empty());
    EXPECT_TRUE(DueMinutes(*noStart, 1993, 3, 5).empty());
    RecordingExecutor executor;
    EXPECT_FALSE(RunIfDue(*noInterval, At(1993, 3, 5, 9, 0), false, executor));
    EXPECT_TRUE(executor.firings.empty());
}

TEST(RunIfDue, RepeatEveryOtherThanZeroOrOneIsNeverDue) {
    // Shown as not repeating, so it never fires either: not in its start minute, not in a window.
    for (std::uint16_t every : {2, 7, 0xFFFF}) {
        auto item =
            Repeating(RepeatMode::DailyWeekly, At(1993, 1, 1, 9, 0), At(1993, 1, 1, 10, 0), 5);
        item->m_repeatEvery = every;
        EXPECT_TRUE(DueMinutes(*item, 1993, 3, 5).empty()) << every;
    }
}

TEST(RunIfDue, OnlyUnrepeatedOneDayItemsReportThemselvesFinished) {
    const CalendarTime now = At(1993, 3, 5, 9, 0);
    RecordingExecutor executor;
    // Both items fire yet return false: a one-day item with repeat-every one and a weekly item
    // with repeat-every zero are not finished, unlike an item built by OneDay.
    auto repeatingOneDay = Repeating(RepeatMode::OneDayOnly, now, At(1993, 3, 5, 9, 0), 1);
    auto weekly = Repeating(RepeatMode::DailyWeekly, now, now, 1);
    weekly->m_repeatEvery = 0;
    EXPECT_FALSE(RunIfDue(*repeatingOneDay, now, false, executor));
    EXPECT_FALSE(RunIfDue(*weekly, now, false, executor));
    EXPECT_EQ(executor.firings.size(), 2u);
}

class DuePassTest : public testing::Test {
  protected:
    // Now is twelve seconds into the due minute; later is ninety minutes on and not due then.
    const CalendarTime now_ = At(1993, 3, 5, 9, 30, 12);
    const CalendarTime due_ = At(1993, 3, 5, 9, 30);
    const CalendarTime later_ = At(1993, 3, 5, 11, 0);
    MarvendEventList list_;
    RecordingExecutor executor_;
};

TEST_F(DuePassTest, FiresDueItemsInListOrderAndRemovesFinishedOnes) {
    list_.AddItem(OneDay(due_, "first"));
    list_.AddItem(OneDay(later_, "second"));
    list_.AddItem(OneDay(due_, "third"));
    list_.AddItem(Repeating(RepeatMode::DailyWeekly, due_, later_, 30));
    list_.at(3).m_text = "fourth";

    // Due items fire in list order; the first and third one-day items are removed with deletion
    // on, the second was not due, and the fourth repeats through its window, so it stays.
    EXPECT_TRUE(RunDuePass(list_, now_, true, true, executor_));
    EXPECT_EQ(executor_.Texts(), (std::vector<std::string>{"first", "third", "fourth"}));
    ASSERT_EQ(list_.size(), 2u);
    EXPECT_EQ(list_.at(0).m_text, "second");
    EXPECT_EQ(list_.at(1).m_text, "fourth");
}

TEST_F(DuePassTest, KeepsFiredItemsWithoutDeleteAfterExecute) {
    list_.AddItem(OneDay(due_, "first"));
    // With deletion off the fired item stays and false is returned; the same clock time a day
    // later does not fire it again.
    EXPECT_FALSE(RunDuePass(list_, now_, false, false, executor_));
    EXPECT_EQ(list_.size(), 1u);
    EXPECT_EQ(executor_.firings.size(), 1u);
    // Its date does not recur.
    EXPECT_FALSE(RunDuePass(list_, At(1993, 3, 6, 9, 30), false, false, executor_));
    EXPECT_EQ(executor_.firings.size(), 1u);
}

TEST_F(DuePassTest, NothingDueRemovesNothing) {
    list_.AddItem(OneDay(later_));
    // Deletion is on but nothing is due: no firing, no removal, false.
    EXPECT_FALSE(RunDuePass(list_, now_, false, true, executor_));
    EXPECT_TRUE(executor_.firings.empty());
    EXPECT_EQ(list_.size(), 1u);
}

TEST_F(DuePassTest, ANowWithoutBreakdownFiresNothing) {
    list_.AddItem(OneDay(due_));
    // An invalid now has no local breakdown, so no item fires and false is returned.
    EXPECT_FALSE(RunDuePass(list_, kInvalidTime, false, true, executor_));
    EXPECT_TRUE(executor_.firings.empty());
}

}  // namespace
}  // namespace marvend
