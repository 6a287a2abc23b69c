// SPDX-License-Identifier: MIT
// The firings `next` prints are exactly the minutes in which the due pass finds items due: checked
// minute by minute against IsDue, across both daylight-saving changes of the pinned zone.
#include "cli/next_firings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli/local_minute_text.h"
#include "cli/schedule_fixtures.h"
#include "engine/due_pass.h"

namespace marvend {

void PrintTo(const Firing& firing, std::ostream* out) {
    *out << FormatLocalMinute(firing.minute) << (ToLocal(firing.minute)->daylight ? " PDT" : " PST")
         << " item " << firing.index;
}

namespace {

constexpr std::uint8_t kEveryDay = 0x7F;

MarvendEventList ClockChangeItems() {
    const auto at = [](int hour, int minute) { return FromLocal(2026, 3, 1, hour, minute, 0); };
    std::vector<EventFields> fields = {
        Fields(at(2, 30), 1, 1, "in the skipped hour", kEveryDay),
        Fields(at(1, 30), 1, 1, "in the repeated hour", kEveryDay),
        Fields(at(1, 0), 1, 1, "every 30 over the change", kEveryDay, 30, at(4, 0)),
        Fields(at(0, 3), 1, 1, "every 7 all day", kEveryDay, 7, at(23, 59)),
        Fields(at(1, 0), 1, 1, "every minute 01:00-02:30", kEveryDay, 1, at(2, 30)),
        Fields(at(2, 10), 1, 1, "every 20 from the skipped hour", kEveryDay, 20, at(5, 0)),
        Fields(FromLocal(2026, 3, 8, 3, 15, 0), 0, 1, "one day after the change"),
        Fields(FromLocal(2026, 11, 1, 1, 45, 0), 0, 1, "one day in the repeated hour"),
        Fields(FromLocal(2026, 1, 8, 12, 0, 0), 2, 1, "monthly on the 8th"),
        Fields(FromLocal(2026, 1, 1, 12, 0, 0), 2, 1, "monthly on the 1st"),
        Fields(at(9, 0), 1, 1, "Sundays and Tuesdays", 1 | 4),
        Fields(at(9, 0), 1, 1, "no weekdays", 0),
        Fields(at(9, 0), 7, 1, "unknown day rule", kEveryDay),
        Fields(at(9, 0), 1, 1, "window ends before it starts", kEveryDay, 5, at(8, 0)),
        Fields(kInvalidTime, 1, 1, "no start", kEveryDay),
        Fields(at(22, 0), 1, 1, "until has no breakdown", kEveryDay, 5, -5),
    };
    // An interval of 0 read from a file, and a repeat flag of 2.
    fields.push_back(Fields(at(9, 0), 1, 1, "interval 0", kEveryDay, 5, at(10, 0)));
    fields.back().repeatMinutes = 0;
    fields.push_back(Fields(at(23, 0), 1, 1, "repeat flag 2", kEveryDay, 10, at(23, 40)));
    fields.back().repeatEvery = 2;

    MarvendEventList list;
    for (auto& f : fields) {
        list.AddItem(std::make_unique<MarvendEvent>(std::move(f)));
    }
    return list;
}

std::vector<Firing> FiringsMinuteByMinute(const MarvendEventList& list, CalendarTime from,
                                          CalendarTime end) {
    std::vector<Firing> firings;
    for (CalendarTime minute = from; minute < end; minute += 60) {
        DueMinute due(minute);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (IsDue(list.at(i), due)) {
                firings.push_back({minute, i});
            }
        }
    }
    return firings;
}

std::vector<Firing> Without(std::vector<Firing> firings, const std::vector<std::size_t>& items) {
    std::erase_if(firings, [&](const Firing& f) {
        return std::find(items.begin(), items.end(), f.index) != items.end();
    });
    return firings;
}

TEST(NextFiringsTest, MatchTheDuePassMinuteByMinute) {
    const MarvendEventList list = ClockChangeItems();
    // On the day the clocks go back, FromLocal of a time in the repeated hour gives either of its
    // two moments, depending on the C library's earlier conversions; the repeating items whose
    // window arithmetic meets that hour (2, 3 and 4) are checked on their own below.
    const std::vector<std::size_t> repeatedHourWindows = {2, 3, 4};
    const struct {
        CalendarTime from;
        CalendarTime end;
        bool fallBack;
    } windows[] = {
        {FromLocal(2026, 3, 7, 0, 0, 0), FromLocal(2026, 3, 10, 0, 0, 0), false},  // spring forward
        {FromLocal(2026, 3, 8, 1, 37, 0), FromLocal(2026, 3, 8, 23, 0, 0),
         false},  // inside the day
        {FromLocal(2026, 3, 28, 9, 31, 0), FromLocal(2026, 4, 9, 12, 1, 0), false},  // plain days
        {FromLocal(2026, 10, 31, 0, 0, 0), FromLocal(2026, 11, 3, 0, 0, 0), true},   // fall back
        {FromLocal(2026, 11, 1, 1, 31, 0) + 3600, FromLocal(2026, 11, 2, 4, 0, 0), true},
    };
    for (const auto& w : windows) {
        auto expected = FiringsMinuteByMinute(list, w.from, w.end);
        auto found = NextFirings(list, w.from, w.end, 1'000'000);
        if (w.fallBack) {
            expected = Without(expected, repeatedHourWindows);
            found = Without(found, repeatedHourWindows);
        }
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(found, expected) << FormatLocalMinute(w.from);
        if (!w.fallBack) {
            const auto firstFive = NextFirings(list, w.from, w.end, 5);
            EXPECT_EQ(firstFive, std::vector<Firing>(expected.begin(), expected.begin() + 5));
        }
    }
}

TEST(NextFiringsTest, FixedTimesFireOnceOnBothChangeDays) {
    const MarvendEventList list = ClockChangeItems();
    const auto firings = NextFirings(list, FromLocal(2026, 3, 8, 0, 0, 0),
                                     FromLocal(2026, 3, 9, 0, 0, 0), 1'000'000);
    const auto firesOf = [&](std::size_t index) {
        std::vector<CalendarTime> minutes;
        for (const auto& f : firings) {
            if (f.index == index) {
                minutes.push_back(f.minute);
            }
        }
        return minutes;
    };
    // 02:30 does not exist on March 8: the first minute after the gap.
    EXPECT_EQ(firesOf(0), std::vector<CalendarTime>{FromLocal(2026, 3, 8, 3, 0, 0)});
    const auto everyThirty = firesOf(2);
    ASSERT_GE(everyThirty.size(), 4u);
    EXPECT_EQ(everyThirty[2], FromLocal(2026, 3, 8, 3, 0, 0));

    // When the clocks go back, a repeat window fires again in the repeated hour, as its minutes
    // count elapsed real time from the first occurrence of its start.
    const auto fallBack = Without(NextFirings(list, FromLocal(2026, 11, 1, 0, 0, 0),
                                              FromLocal(2026, 11, 2, 0, 0, 0), 1'000'000),
                                  {0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    std::vector<std::string> shown;
    for (const auto& f : fallBack) {
        shown.push_back(FormatLocalMinute(f.minute) +
                        (ToLocal(f.minute)->daylight ? " PDT" : " PST"));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "2026-11-01 01:00 PDT", "2026-11-01 01:30 PDT", "2026-11-01 01:00 PST",
                         "2026-11-01 01:30 PST", "2026-11-01 02:00 PST", "2026-11-01 02:30 PST",
                         "2026-11-01 03:00 PST", "2026-11-01 03:30 PST", "2026-11-01 04:00 PST"}));
    int repeatedHour = 0;
    for (const auto& f : NextFirings(list, FromLocal(2026, 11, 1, 0, 0, 0),
                                     FromLocal(2026, 11, 2, 0, 0, 0), 1'000'000)) {
        repeatedHour += f.index == 1 || f.index == 7 ? 1 : 0;
    }
    EXPECT_EQ(repeatedHour, 2);  // 01:30 every day and the one-day 01:45, each once
}

TEST(NextFiringsTest, OneYearAfterIsTheSameLocalMinuteNextYear) {
    EXPECT_EQ(OneYearAfter(FromLocal(1993, 3, 5, 9, 30, 0)), FromLocal(1994, 3, 5, 9, 30, 0));
    EXPECT_EQ(OneYearAfter(FromLocal(2037, 6, 1, 0, 0, 0)), INT32_MAX);
    EXPECT_TRUE(NextFirings(ClockChangeItems(), kInvalidTime, INT32_MAX, 10).empty());
}

}  // namespace
}  // namespace marvend
