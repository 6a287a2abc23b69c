// SPDX-License-Identifier: MIT
#include "engine/catch_up.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/recording_executor.h"
#include "support/scoped_zone.h"

namespace marvend {
namespace {

// Every time in the catch-up cases falls on one fixed calendar day, so cases differ only by hour,
// minute and second, with seconds defaulting to zero.
CalendarTime At(int hour, int minute, int second = 0) {
    return FromLocal(1993, 7, 4, hour, minute, second);
}

// Builds a non-repeating item: the start time doubles as the until time, repeat and interval are
// zero, and action and mode are cast to the 16-bit fields the constructor takes.
std::unique_ptr<MarvendEvent> Item(std::string text, int hour, int minute,
                                   ActionKind action = ActionKind::CommandLine,
                                   RepeatMode mode = RepeatMode::OneDayOnly) {
    const CalendarTime start = At(hour, minute);
    return std::make_unique<MarvendEvent>(start, 0, 0, start, static_cast<std::uint16_t>(mode),
                                          static_cast<std::uint16_t>(action), kShowNormal, 0x7F,
                                          std::move(text), "");
}

// Builds a windowed repeater: repeat-every is one, the interval is the given minutes, the window
// runs from the from-time to the until-time, and the action field stays zero.
std::unique_ptr<MarvendEvent> Every(std::string text, int minutes, int fromHour, int fromMinute,
                                    int untilHour, int untilMinute) {
    return std::make_unique<MarvendEvent>(
        At(fromHour, fromMinute), 1, static_cast<std::uint16_t>(minutes),
        At(untilHour, untilMinute), static_cast<std::uint16_t>(RepeatMode::DailyWeekly), 0,
        kShowNormal, 0x7F, std::move(text), "");
}

/// "hh:mm text" of each planned run, in order.
std::vector<std::string> Shown(const std::vector<LateRun>& plan) {
    std::vector<std::string> out;
    for (const LateRun& run : plan) {
        // The group prefix lets the expected lists tell a group run from a private run due in the
        // same minute, such as the two 12:50 items.
        out.push_back(Format(run.due, "%H:%M ") + (run.group ? "group " : "") + run.item->m_text);
    }
    return out;
}

// As the cases expect, the span starts at the minute after the last handled one and stops short of
// now's minute, cut to the last limit minutes: 12:00:40 to 13:00:05 with limit 30 gives 12:30 up
// to 13:00, limit 1440 starts at 12:01, and 12:58:00 leaves only 12:59 missed.
TEST(MissedMinutes, BetweenTheLastHandledMinuteAndNowWithinTheLimit) {
    const struct {
        CalendarTime lastHandled;
        CalendarTime now;
        int limit;
        MissedSpan expected;
    } cases[] = {
        {At(12, 0, 40), At(13, 0, 5), 0, {}},                        // off
        {At(12, 0, 40), At(13, 0, 5), 30, {At(12, 30), At(13, 0)}},  // only the last 30
        {At(12, 0, 40), At(13, 0, 5), 1440, {At(12, 1), At(13, 0)}},
        {At(12, 59, 59), At(13, 0, 5), 30, {}},                      // nothing went by
        {At(12, 58, 0), At(13, 0, 5), 30, {At(12, 59), At(13, 0)}},  // one minute
        {At(13, 5), At(12, 0), 30, {}},                              // the clock went back
        {kInvalidTime, At(12, 0), 30, {}},
    };
    for (const auto& c : cases) {
        // For cases expected empty only emptiness is compared, so whatever bounds an empty span
        // holds are not pinned down.
        const MissedSpan span = MissedMinutes(c.lastHandled, c.now, c.limit);
        EXPECT_EQ(span.empty(), c.expected.empty()) << Format(c.lastHandled, "%H:%M");
        if (!c.expected.empty()) {
            EXPECT_EQ(span, c.expected) << Format(c.lastHandled, "%H:%M") << " limit " << c.limit;
        }
    }
}

// The private list mixes one-off commands, a five-minute repeater, a daily item, a message and
// restart and reboot actions, added out of time order; the group list holds two one-off items.
class CatchUpTest : public testing::Test {
  protected:
    void SetUp() override {
        // A one-hour sleep from 12:00 to 13:00 with items due inside it.
        privateList.AddItem(Item("twelve ten", 12, 10));
        privateList.AddItem(Item("reboot", 12, 40, ActionKind::RebootSystem));
        privateList.AddItem(Every("every five", 5, 12, 0, 14, 0));
        privateList.AddItem(Item("twelve fifty", 12, 50, ActionKind::Message));
        privateList.AddItem(Item("restart", 12, 45, ActionKind::RestartWindows));
        privateList.AddItem(Item("twelve thirty-five daily", 12, 35, ActionKind::CommandLine,
                                 RepeatMode::DailyWeekly));
        privateList.AddItem(Item("at one", 13, 0));
        groupList.AddItem(Item("group twelve fifty", 12, 50));
        groupList.AddItem(Item("group twelve", 12, 0));
    }
    MarvendEventList privateList;
    MarvendEventList groupList;
};

TEST_F(CatchUpTest, OnceEachOldestMinuteFirstNeverRestartOrReboot) {
    // The span from 12:30 drops everything earlier; the repeater, due six times in it, runs once
    // at its oldest minute, reboot at 12:40 and restart at 12:45 are left out, and the group item
    // follows the private one at 12:50.
    const MissedSpan lastHalfHour = MissedMinutes(At(11, 59, 50), At(13, 0, 2), 30);
    EXPECT_EQ(Shown(PlanCatchUp(privateList, &groupList, lastHalfHour)),
              (std::vector<std::string>{"12:30 every five", "12:35 twelve thirty-five daily",
                                        "12:50 twelve fifty", "12:50 group group twelve fifty"}));

    const MissedSpan wholeHour = MissedMinutes(At(11, 59, 50), At(13, 0, 2), 60);
    // With no group list only private items are planned; the whole hour now reaches 12:00 so the
    // repeater shows there, and "at one" stays out because the span ends before 13:00.
    EXPECT_EQ(Shown(PlanCatchUp(privateList, nullptr, wholeHour)),
              (std::vector<std::string>{"12:00 every five", "12:10 twelve ten",
                                        "12:35 twelve thirty-five daily", "12:50 twelve fifty"}));
    // A limit of zero turns catch-up off, so nothing is planned even with an hour missed.
    EXPECT_TRUE(
        PlanCatchUp(privateList, &groupList, MissedMinutes(At(12, 0), At(13, 0), 0)).empty());
}

TEST_F(CatchUpTest, RunsLateAndRemovesFinishedPrivateItemsOnly) {
    RecordingExecutor executor;
    const MissedSpan span = MissedMinutes(At(11, 59), At(13, 0, 2), 60);
    // Private and group runs interleave by due minute with the private item first within a minute,
    // each firing is marked late, and the true result comes with the list losing its finished
    // one-day items.
    EXPECT_TRUE(RunCatchUp(privateList, &groupList, span, true, true, executor));
    std::vector<std::string> ran;
    for (const auto& f : executor.firings) {
        EXPECT_TRUE(f.late);
        EXPECT_TRUE(f.printLog);
        ran.push_back(Format(f.now, "%H:%M ") + f.text);
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"12:00 every five", "12:00 group twelve",
                                             "12:10 twelve ten", "12:35 twelve thirty-five daily",
                                             "12:50 twelve fifty", "12:50 group twelve fifty"}));
    // The one-day items that ran are gone; the repeating, daily, unrun and group items stay.
    std::vector<std::string> kept;
    for (const auto& item : privateList) {
        kept.push_back(item->m_text);
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"reboot", "every five", "restart",
                                              "twelve thirty-five daily", "at one"}));
    EXPECT_EQ(groupList.size(), 2u);
}

// In Berlin the clocks jump from 02:00 to 03:00 on this night, so the item set for 02:30 in
// January is planned once, at 03:00, inside a three-hour span at the largest limit.
TEST(CatchUp, TheClockChangeDaysMakeUpWhatThePassWouldHaveRun) {
    const ScopedZone zone("Europe/Berlin");
    // Asleep over the night the clocks go forward: the 02:30 item is due at 03:00.
    MarvendEventList list;
    const CalendarTime january = FromLocal(2026, 1, 1, 2, 30, 0);
    list.AddItem(std::make_unique<MarvendEvent>(january, 0, 0, january, 1, 0, kShowNormal, 0x7F,
                                                "daily", ""));
    const auto plan =
        PlanCatchUp(list, nullptr,
                    MissedMinutes(FromLocal(2026, 3, 29, 1, 0, 0), FromLocal(2026, 3, 29, 4, 0, 0),
                                  kCatchUpMinutesMax));
    // Asserted first so plan[0] is never read from an empty plan.
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].due, FromLocal(2026, 3, 29, 3, 0, 0));
}

TEST(LateMessageNote, InTheClockFormat) {
    // The flag picks the clock format: true gives 24-hour 13:00, false gives 1:00 PM.
    EXPECT_EQ(LateMessageNote(At(13, 0), true), "Due at 13:00, shown late.");
    EXPECT_EQ(LateMessageNote(At(13, 0), false), "Due at 1:00 PM, shown late.");
}

}  // namespace
}  // namespace marvend
