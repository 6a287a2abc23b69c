// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "engine/item_executor.h"
#include "model/marvend_event_list.h"

namespace marvend {

/// What one pass knows about its minute: the local breakdown of now and, filled on demand, the
/// moments of today's minutes that items name as their window ends. Items share these, so a pass
/// over a long list converts each distinct minute of the day once.
class DueMinute {
  public:
    explicit DueMinute(CalendarTime now);

    /// Goes on to another minute; today's moments are kept when the date stays the same, so a
    /// walk over many minutes of one day converts each minute of the day once.
    void MoveTo(CalendarTime now);

    CalendarTime now() const { return now_; }
    /// None when now has no local breakdown; nothing is due then.
    const std::optional<LocalTimeParts>& local() const { return local_; }
    /// Today's date at this hour and minute, seconds 0 (FromLocal), remembered per minute of day.
    CalendarTime TodayAt(int hour, int minute);

    /// Whether an item at this fixed local time of day is due in this minute. Normally that is the
    /// minute the clock shows it. When the clocks go forward past that time, it is the first
    /// minute after the gap; when they go back, only the first of the two minutes showing it.
    bool FixedTimeDue(int hour, int minute);

  private:
    static constexpr CalendarTime kNotYet = -2;
    CalendarTime now_ = kInvalidTime;
    std::optional<LocalTimeParts> local_;
    /// The local minute of the day shown one real minute earlier, or -1 when that lay on
    /// another date.
    int previousMinuteOfDay_ = -1;
    std::array<CalendarTime, 24 * 60> today_;
};

/// Whether the item's day rule admits the local date `now`.
bool MatchesDay(const MarvendEvent& item, const LocalTimeParts& now);
bool MatchesDay(const MarvendEvent& item, CalendarTime now);

/// Whether the item is due in this minute (day rule and minute test); nothing is carried out.
bool IsDue(const MarvendEvent& item, DueMinute& minute);

/// Tests the item and carries it out when due. True when it fired and is a one-day item without
/// repetition, whether or not its action succeeded.
bool RunIfDue(const MarvendEvent& item, DueMinute& minute, bool printLog, ItemExecutor& executor);
bool RunIfDue(const MarvendEvent& item, CalendarTime now, bool printLog, ItemExecutor& executor);

/// The due pass: every item in list order, each due one carried out completely before the next is
/// looked at; fired one-day items are removed when `deleteAfterExecute` is set. True when the pass
/// removed at least one item.
bool RunDuePass(MarvendEventList& list, CalendarTime now, bool printLog, bool deleteAfterExecute,
                ItemExecutor& executor);

}  // namespace marvend
