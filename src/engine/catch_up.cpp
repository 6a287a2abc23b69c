// SPDX-License-Identifier: MIT
#include "engine/catch_up.h"

#include <algorithm>

#include "engine/due_pass.h"

namespace marvend {
namespace {

// Rounds down to the start of the minute: 125 gives 120. MissedMinutes rejects negative times
// before using it.
CalendarTime MinuteOf(CalendarTime time) {
    return time - time % 60;
}

// The same test RunIfDue uses to tell the due pass an item is finished once fired.
bool FinishedWhenFired(const MarvendEvent& item) {
    return item.m_repeatMode == static_cast<std::uint16_t>(RepeatMode::OneDayOnly) &&
           item.m_repeatEvery == 0;
}

/// The item's position in the list, found by identity; none when it has left the list.
std::optional<std::size_t> PositionOf(const MarvendEventList& list, const MarvendEvent* item) {
    // Matches by address, so an item with equal fields at another position is never taken for this
    // one.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (&list.at(i) == item) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

MissedSpan MissedMinutes(CalendarTime lastHandled, CalendarTime now, int limitMinutes) {
    if (limitMinutes <= 0 || lastHandled < 0 || now < 0) {
        return {};
    }
    const CalendarTime end = MinuteOf(now);
    // Computed in 64 bits so the result may fall below zero before it is clamped to 0 just below.
    const std::int64_t oldest = std::int64_t{end} - std::int64_t{60} * limitMinutes;
    // Example: lastHandled 600, now 1000, limit 2: end is 960, oldest is 840, first = max(660,
    // 840) = 840, so minutes 840 and 900 are made up; with limit 1440 `first` would be 660.
    const std::int64_t first = std::max<std::int64_t>(std::int64_t{MinuteOf(lastHandled)} + 60,
                                                      std::max<std::int64_t>(oldest, 0));
    // The clock going back, or `lastHandled` already in the current minute, gives `first` at or
    // after `end` and so an empty span.
    if (first >= end) {
        return {};
    }
    return {static_cast<CalendarTime>(first), end};
}

bool MayRunLate(const MarvendEvent& item) {
    return item.m_action != static_cast<std::uint16_t>(ActionKind::RestartWindows) &&
           item.m_action != static_cast<std::uint16_t>(ActionKind::RebootSystem);
}

std::vector<LateRun> PlanCatchUp(const MarvendEventList& privateList,
                                 const MarvendEventList* groupList, const MissedSpan& span) {
    std::vector<LateRun> plan;
    if (span.empty()) {
        return plan;
    }
    struct Pending {
        const MarvendEvent* item;
        bool group;
    };
    // Walk the minutes oldest first; an item leaves the walk at its first due minute.
    std::vector<Pending> pending;
    // Private items are gathered before group items, and erase_if keeps that order, so within a
    // minute the plan lists private items first.
    for (const auto& item : privateList) {
        if (MayRunLate(*item)) {
            pending.push_back({item.get(), false});
        }
    }
    if (groupList != nullptr) {
        for (const auto& item : *groupList) {
            if (MayRunLate(*item)) {
                pending.push_back({item.get(), true});
            }
        }
    }
    DueMinute minute(span.first);
    // The walk stops early once every item has been found due.
    for (CalendarTime t = span.first; t < span.end && !pending.empty(); t += 60) {
        minute.MoveTo(t);
        // A due item is removed from `pending`, so it appears in the plan once, at its oldest due
        // minute.
        std::erase_if(pending, [&](const Pending& p) {
            if (!IsDue(*p.item, minute)) {
                return false;
            }
            plan.push_back({t, p.group, p.item});
            return true;
        });
    }
    return plan;
}

bool RunCatchUp(MarvendEventList& privateList, const MarvendEventList* groupList,
                const MissedSpan& span, bool printLog, bool deleteAfterExecute,
                ItemExecutor& executor) {
    bool removed = false;
    for (const LateRun& run : PlanCatchUp(privateList, groupList, span)) {
        const MarvendEventList& list = run.group ? *groupList : privateList;
        // A private item removed earlier in this loop may still be in the plan; its pointer is
        // only compared here, never followed, before the item is skipped.
        if (!PositionOf(list, run.item)) {
            continue;
        }
        executor.CarryOutLate(*run.item, run.due, printLog);
        // Group items are never removed here; a private item is removed only with
        // deleteAfterExecute set and only as a one-day item without repetition.
        if (run.group || !deleteAfterExecute || !FinishedWhenFired(*run.item)) {
            continue;
        }
        // The position is found again after CarryOutLate rather than reused from the check above.
        if (const auto position = PositionOf(privateList, run.item)) {
            privateList.RemoveAt(*position);
            removed = true;
        }
    }
    return removed;
}

std::string LateMessageNote(CalendarTime due, bool use24Hour) {
    // The clock time is formatted by FormatClockTime with the caller's 12/24-hour choice.
    return "Due at " + FormatClockTime(due, use24Hour, true) + ", shown late.";
}

}  // namespace marvend
