// SPDX-License-Identifier: MIT
#include "cli/next_firings.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <utility>

#include "engine/due_pass.h"

namespace marvend {

namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kLastMinute = kMinutesPerDay - 1;
// Every local minute of a day occurs within this many seconds of the day's local noon, whatever
// the zone's offset change on that day.
constexpr std::int64_t kDayReach = 15 * 3600;

bool SameDate(const LocalTimeParts& a, const LocalTimeParts& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool DateAfter(const LocalTimeParts& a, const LocalTimeParts& b) {
    return std::tie(a.year, a.month, a.day) > std::tie(b.year, b.month, b.day);
}

bool IsAt(CalendarTime time, const LocalTimeParts& date, int hour, int minute) {
    const auto local = ToLocal(time);
    return local && SameDate(*local, date) && local->hour == hour && local->minute == minute;
}

bool OnOtherDate(std::int64_t time, const LocalTimeParts& date) {
    if (time < 0 || time > INT32_MAX) {
        return true;
    }
    const auto local = ToLocal(static_cast<CalendarTime>(time));
    return !local || !SameDate(*local, date);
}

/// One local day of the horizon. On a plain day every local minute occurs exactly once, at
/// `base` + 60 * minute, and that is also what FromLocal gives for it; a day with a clock change
/// (or at the edge of the representable range) keeps FromLocal of each of its minutes and the
/// list of the moments that really carry its date.
struct Day {
    LocalTimeParts date;
    bool plain = false;
    CalendarTime base = kInvalidTime;
    std::vector<CalendarTime> moments;                  // irregular days: FromLocal per minute
    std::vector<std::pair<CalendarTime, int>> minutes;  // irregular days: (moment, local minute)

    /// FromLocal of this date at the local minute of the day, as the due pass computes it.
    CalendarTime MomentOf(int minuteOfDay) const {
        return plain ? base + 60 * minuteOfDay : moments[static_cast<std::size_t>(minuteOfDay)];
    }
};

Day MakeDay(const LocalTimeParts& date) {
    Day day;
    day.date = date;
    const CalendarTime first = FromLocal(date.year, date.month, date.day, 0, 0, 0);
    const CalendarTime last = FromLocal(date.year, date.month, date.day, 23, 59, 0);
    day.plain = first >= 0 && last >= 0 &&
                static_cast<std::int64_t>(last) - first == std::int64_t{60} * kLastMinute &&
                IsAt(first, date, 0, 0) && IsAt(last, date, 23, 59) &&
                OnOtherDate(std::int64_t{first} - 60, date) &&
                OnOtherDate(std::int64_t{last} + 60, date);
    if (day.plain) {
        day.base = first;
        return day;
    }
    day.moments.resize(kMinutesPerDay);
    for (int m = 0; m < kMinutesPerDay; ++m) {
        day.moments[static_cast<std::size_t>(m)] =
            FromLocal(date.year, date.month, date.day, m / 60, m % 60, 0);
    }
    const CalendarTime noon = FromLocal(date.year, date.month, date.day, 12, 0, 0);
    std::int64_t moment = std::max<std::int64_t>(0, noon - kDayReach);
    moment -= moment % 60;
    const std::int64_t stop = std::min<std::int64_t>(INT32_MAX, noon + kDayReach);
    std::vector<bool> seen(kMinutesPerDay, false);
    for (; moment <= stop; moment += 60) {
        const auto local = ToLocal(static_cast<CalendarTime>(moment));
        if (local && SameDate(*local, date)) {
            const int minute = local->hour * 60 + local->minute;
            day.minutes.emplace_back(static_cast<CalendarTime>(moment), minute);
            // A minute the clock shows twice counts as its first moment in window arithmetic;
            // FromLocal alone may give either, depending on the C library's earlier calls.
            if (!seen[static_cast<std::size_t>(minute)]) {
                seen[static_cast<std::size_t>(minute)] = true;
                day.moments[static_cast<std::size_t>(minute)] = static_cast<CalendarTime>(moment);
            }
        }
    }
    return day;
}

/// The local days from the date of `from` to the date of the last second before `end`.
std::vector<Day> MakeDays(CalendarTime from, CalendarTime end) {
    std::vector<Day> days;
    const auto first = ToLocal(from);
    const auto last = ToLocal(AddSpan(end, -1));
    if (!first || !last || end <= from) {
        return days;
    }
    for (int i = 0;; ++i) {
        const CalendarTime noon = FromLocal(first->year, first->month, first->day + i, 12, 0, 0);
        const auto date = noon >= 0 ? ToLocal(noon) : std::nullopt;
        if (!date || DateAfter(*date, *last)) {
            break;
        }
        days.push_back(MakeDay(*date));
    }
    return days;
}

/// The minute test of one item, taken apart once.
struct MinuteRule {
    bool repeats = false;
    int start = 0;  // local minute of the day of m_start
    int until = 0;  // of m_until, when repeating
    int every = 1;

    /// Whether the item is due at the irregular day's minute at position `at` of its list, on a
    /// day its day rule admits: the due pass's test, with its times on the day's date.
    bool DueAt(const Day& day, std::size_t at) const {
        const auto [moment, minute] = day.minutes[at];
        if (!repeats) {
            // The minute showing the time, or the first one after a gap over it; a time the clock
            // shows twice only at its first moment.
            const bool previousOnDate = at > 0 && day.minutes[at - 1].first == moment - 60;
            const int before = previousOnDate ? day.minutes[at - 1].second : -1;
            return before < start && start <= minute && day.MomentOf(minute) == moment;
        }
        const CalendarTime now = day.MomentOf(minute);
        const CalendarTime windowStart = day.MomentOf(start);
        if (now > day.MomentOf(until) || now < windowStart) {
            return false;
        }
        return (Difference(now, windowStart) / 60) % every == 0;
    }

    /// On a plain day: the first local minute from `from` on at which the item is due, or none.
    std::optional<int> FirstOnPlainDay(int from) const {
        if (!repeats) {
            return from <= start ? std::optional<int>(start) : std::nullopt;
        }
        const int earliest = std::max(from, start);
        const int steps = (earliest - start + every - 1) / every;
        const int minute = start + steps * every;
        return minute <= until ? std::optional<int>(minute) : std::nullopt;
    }
};

std::optional<MinuteRule> MinuteRuleOf(const MarvendEvent& item) {
    const auto& start = item.StartParts();
    if (!start) {
        return std::nullopt;  // never due
    }
    MinuteRule rule;
    rule.start = start->hour * 60 + start->minute;
    if (item.m_repeatEvery == 0) {
        return rule;
    }
    const auto& until = item.UntilParts();
    if (item.m_repeatEvery != 1 || !until || item.m_repeatMinutes == 0) {
        return std::nullopt;  // the due pass finds such an item never due
    }
    rule.repeats = true;
    rule.until = until->hour * 60 + until->minute;
    rule.every = item.m_repeatMinutes;
    return rule;
}

/// Where one item's search for its next firing goes on: a day, and on it a local minute (plain
/// days) or a position in the day's list of minutes (irregular days).
struct Cursor {
    std::size_t day = 0;
    std::size_t position = 0;
};

class FiringSearch {
  public:
    FiringSearch(CalendarTime from, CalendarTime end)
        : from_(from), end_(end), days_(MakeDays(from, end)) {}

    /// Where every item starts: the minute of `from` on the first day.
    Cursor Start() const {
        Cursor cursor;
        if (days_.empty()) {
            return cursor;
        }
        const Day& day = days_.front();
        if (day.plain) {
            const std::int64_t ahead = std::int64_t{from_} - day.base;
            cursor.position = static_cast<std::size_t>(
                std::clamp<std::int64_t>((ahead + 59) / 60, 0, kMinutesPerDay));
        } else {
            const auto at = std::lower_bound(day.minutes.begin(), day.minutes.end(), from_,
                                             [](const std::pair<CalendarTime, int>& entry,
                                                CalendarTime t) { return entry.first < t; });
            cursor.position = static_cast<std::size_t>(at - day.minutes.begin());
        }
        return cursor;
    }

    /// The item's next firing at the cursor or later, moving the cursor past it; none when the
    /// item does not fire again before the end.
    std::optional<CalendarTime> Next(const MarvendEvent& item, const MinuteRule& rule,
                                     Cursor& cursor) const {
        for (; cursor.day < days_.size(); ++cursor.day, cursor.position = 0) {
            const Day& day = days_[cursor.day];
            if (!MatchesDay(item, day.date)) {
                continue;
            }
            if (day.plain) {
                const auto minute = rule.FirstOnPlainDay(static_cast<int>(cursor.position));
                if (!minute) {
                    continue;
                }
                cursor.position = static_cast<std::size_t>(*minute) + 1;
                const CalendarTime moment = day.base + 60 * *minute;
                if (moment >= end_) {
                    return std::nullopt;
                }
                return moment;
            }
            while (cursor.position < day.minutes.size()) {
                const std::size_t at = cursor.position++;
                const CalendarTime moment = day.minutes[at].first;
                if (moment >= from_ && rule.DueAt(day, at)) {
                    if (moment >= end_) {
                        return std::nullopt;
                    }
                    return moment;
                }
            }
        }
        return std::nullopt;
    }

  private:
    CalendarTime from_;
    CalendarTime end_;
    std::vector<Day> days_;
};

}  // namespace

CalendarTime OneYearAfter(CalendarTime from) {
    const auto local = ToLocal(from);
    if (!local) {
        return kInvalidTime;
    }
    const CalendarTime end =
        FromLocal(local->year + 1, local->month, local->day, local->hour, local->minute, 0);
    return end > from ? end : INT32_MAX;
}

std::vector<Firing> NextFirings(const MarvendEventList& list, CalendarTime from, CalendarTime end,
                                std::size_t count) {
    std::vector<Firing> firings;
    if (from < 0 || count == 0) {
        return firings;
    }
    from -= from % 60;
    const FiringSearch search(from, end);
    const Cursor start = search.Start();

    struct ItemState {
        MinuteRule rule;
        Cursor cursor;
    };
    std::vector<std::optional<ItemState>> states(list.size());
    using Entry = std::pair<CalendarTime, std::size_t>;  // earlier first, then list order
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto rule = MinuteRuleOf(list.at(i));
        if (!rule) {
            continue;
        }
        ItemState& state = states[i].emplace(ItemState{*rule, start});
        if (const auto first = search.Next(list.at(i), state.rule, state.cursor)) {
            queue.emplace(*first, i);
        }
    }
    while (!queue.empty() && firings.size() < count) {
        const auto [moment, index] = queue.top();
        queue.pop();
        firings.push_back(Firing{moment, index});
        ItemState& state = *states[index];
        if (const auto next = search.Next(list.at(index), state.rule, state.cursor)) {
            queue.emplace(*next, index);
        }
    }
    return firings;
}

}  // namespace marvend
