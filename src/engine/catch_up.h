// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "engine/item_executor.h"
#include "model/marvend_event_list.h"

namespace marvend {

/// The most minutes a catch-up looks back: one day.
inline constexpr int kCatchUpMinutesMax = 24 * 60;

/// The minutes that went by without a pass and are to be made up: from `first` up to but not
/// including `end`, both at seconds 0. `end` is the current minute, which gets its own pass.
struct MissedSpan {
    CalendarTime first = 0;
    CalendarTime end = 0;

    bool empty() const { return first >= end; }
    bool operator==(const MissedSpan&) const = default;
};

/// The missed minutes between the last handled minute and now: those after `lastHandled`'s minute
/// and before `now`'s, and of those only the `limitMinutes` most recent. Empty when the limit is
/// 0 (making up is off), when either time is invalid, or when the clock went back.
MissedSpan MissedMinutes(CalendarTime lastHandled, CalendarTime now, int limitMinutes);

/// One item to be carried out late.
struct LateRun {
    CalendarTime due = kInvalidTime;  ///< the oldest missed minute in which it was due
    bool group = false;               ///< an item of the group list
    const MarvendEvent* item = nullptr;

    bool operator==(const LateRun&) const = default;
};

/// Whether an item may be made up at all: restart and reboot requests never are, since ending
/// the session or rebooting late, out of the blue, is worse than not doing it.
bool MayRunLate(const MarvendEvent& item);

/// What a catch-up carries out: every item of the lists that the due pass finds due in a minute of
/// the span, once, at the first such minute, restart and reboot items left out. Oldest minute
/// first; within a minute the private list before the group list, each in list order.
/// `groupList` is null outside group mode.
std::vector<LateRun> PlanCatchUp(const MarvendEventList& privateList,
                                 const MarvendEventList* groupList, const MissedSpan& span);

/// Makes up the span: carries out the plan through CarryOutLate, each item completely before the
/// next, and, when `deleteAfterExecute` is set, removes private one-day items once carried out,
/// as the due pass does. An item no longer in its list when its turn comes is skipped. True when
/// a private item was removed.
bool RunCatchUp(MarvendEventList& privateList, const MarvendEventList* groupList,
                const MissedSpan& span, bool printLog, bool deleteAfterExecute,
                ItemExecutor& executor);

/// The line a message window made up late shows under its text: "Due at 13:00, shown late." (the
/// time by the 12/24-hour rule).
std::string LateMessageNote(CalendarTime due, bool use24Hour);

}  // namespace marvend
