// SPDX-License-Identifier: MIT
#include "engine/due_pass.h"

namespace marvend {

DueMinute::DueMinute(CalendarTime now) {
    today_.fill(kNotYet);
    MoveTo(now);
}

void DueMinute::MoveTo(CalendarTime now) {
    const auto local = ToLocal(now);
    const bool sameDate = local && local_ && local->year == local_->year &&
                          local->month == local_->month && local->day == local_->day;
    if (!sameDate) {
        today_.fill(kNotYet);
    }
    now_ = now;
    local_ = local;
    previousMinuteOfDay_ = -1;
    if (!local_) {
        return;
    }
    const CalendarTime minuteBegan = now - local_->second;
    const auto previous = minuteBegan >= 60 ? ToLocal(minuteBegan - 60) : std::nullopt;
    if (previous && previous->year == local_->year && previous->month == local_->month &&
        previous->day == local_->day) {
        previousMinuteOfDay_ = previous->hour * 60 + previous->minute;
    }
}

CalendarTime DueMinute::TodayAt(int hour, int minute) {
    CalendarTime& slot = today_[static_cast<std::size_t>(hour * 60 + minute)];
    if (slot == kNotYet) {
        slot = FromLocal(local_->year, local_->month, local_->day, hour, minute, 0);
    }
    return slot;
}

bool DueMinute::FixedTimeDue(int hour, int minute) {
    if (!local_) {
        return false;
    }
    const int wanted = hour * 60 + minute;
    const int shown = local_->hour * 60 + local_->minute;
    // On an ordinary minute the previous one shows one minute less, so this is plain equality; a
    // gap left by the clocks going forward lies between the two and falls to this minute.
    if (wanted <= previousMinuteOfDay_ || wanted > shown) {
        return false;
    }
    // FromLocal gives the earlier moment of a time the clock shows twice; the later one is not
    // due again.
    return TodayAt(local_->hour, local_->minute) == now_ - local_->second;
}

bool MatchesDay(const MarvendEvent& item, const LocalTimeParts& now) {
    switch (item.m_repeatMode) {
        case static_cast<std::uint16_t>(RepeatMode::OneDayOnly): {
            const auto& start = item.StartParts();
            return start && start->day == now.day && start->month == now.month &&
                   start->year == now.year;
        }
        case static_cast<std::uint16_t>(RepeatMode::DailyWeekly):
            return item.HasWeekday(now.weekday + 1);
        case static_cast<std::uint16_t>(RepeatMode::Monthly): {
            // Month and year play no part, so an item on the 31st skips the shorter months.
            const auto& start = item.StartParts();
            return start && start->day == now.day;
        }
        default:
            return false;
    }
}

bool MatchesDay(const MarvendEvent& item, CalendarTime now) {
    const auto local = ToLocal(now);
    return local && MatchesDay(item, *local);
}

bool IsDue(const MarvendEvent& item, DueMinute& minute) {
    const auto& now = minute.local();
    if (!now || !MatchesDay(item, *now)) {
        return false;
    }
    const auto& start = item.StartParts();
    if (!start) {
        return false;
    }
    if (item.m_repeatEvery == 0) {
        return minute.FixedTimeDue(start->hour, start->minute);
    }
    // Only the 0 and 1 branches make an item due; any other value, read from a file, is shown as
    // not repeating and so never fires.
    if (item.m_repeatEvery != 1) {
        return false;
    }
    const auto& until = item.UntilParts();
    // Only the dialog guarantees an interval of at least one minute; an item read from a file with
    // an interval of 0 is never due rather than dividing by zero.
    if (!until || item.m_repeatMinutes == 0) {
        return false;
    }
    const CalendarTime tNow = minute.TodayAt(now->hour, now->minute);
    const CalendarTime tStart = minute.TodayAt(start->hour, start->minute);
    const CalendarTime tEnd = minute.TodayAt(until->hour, until->minute);
    if (tNow > tEnd || tNow < tStart) {
        return false;
    }
    // Elapsed real time from the window's start, so the skipped hour of a daylight-saving day
    // counts as nothing.
    const std::int32_t elapsedMinutes = Difference(tNow, tStart) / 60;
    return elapsedMinutes % static_cast<std::int32_t>(item.m_repeatMinutes) == 0;
}

bool RunIfDue(const MarvendEvent& item, DueMinute& minute, bool printLog, ItemExecutor& executor) {
    if (!IsDue(item, minute)) {
        return false;
    }
    executor.CarryOut(item, minute.now(), printLog);
    return item.m_repeatMode == static_cast<std::uint16_t>(RepeatMode::OneDayOnly) &&
           item.m_repeatEvery == 0;
}

bool RunIfDue(const MarvendEvent& item, CalendarTime now, bool printLog, ItemExecutor& executor) {
    DueMinute minute(now);
    return RunIfDue(item, minute, printLog, executor);
}

bool RunDuePass(MarvendEventList& list, CalendarTime now, bool printLog, bool deleteAfterExecute,
                ItemExecutor& executor) {
    DueMinute minute(now);
    bool removed = false;
    std::size_t index = 0;
    while (index < list.size()) {
        const bool finished = RunIfDue(list.at(index), minute, printLog, executor);
        if (finished && deleteAfterExecute) {
            list.RemoveAt(index);  // the next item moves into this position
            removed = true;
        } else {
            ++index;
        }
    }
    return removed;
}

}  // namespace marvend
