// SPDX-License-Identifier: MIT
#include "app/clock_tick.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "app/settings.h"
#include "app/window_title.h"
#include "engine/due_pass.h"
#include "model/display_line.h"

namespace marvend {

std::int64_t NextMinuteStartMilliseconds(std::int64_t nowMilliseconds) {
    // Floor division, so a moment just before 1970 still lands in the right second.
    std::int64_t seconds = nowMilliseconds / 1000;
    std::int64_t fraction = nowMilliseconds % 1000;
    if (fraction < 0) {
        fraction += 1000;
        --seconds;
    }
    const auto local = seconds >= 0 && seconds <= INT32_MAX
                           ? ToLocal(static_cast<CalendarTime>(seconds))
                           : std::nullopt;
    if (!local) {
        std::int64_t intoMinute = nowMilliseconds % 60'000;
        if (intoMinute < 0) {
            intoMinute += 60'000;
        }
        return nowMilliseconds - intoMinute + 60'000;
    }
    // A zone's offset may hold seconds (old local mean times), so the local breakdown says where
    // the minute began. A leap second (second 60) ends at the next minute's start.
    const std::int64_t intoMinute = std::min(local->second, 59) * 1000 + fraction;
    return nowMilliseconds - intoMinute + 60'000;
}

int NextWakeMilliseconds(std::int64_t nowMilliseconds, int periodSeconds) {
    const std::int64_t period = std::clamp(periodSeconds, 1, 60) * 1000;
    const std::int64_t toNextMinute = NextMinuteStartMilliseconds(nowMilliseconds) -
                                      nowMilliseconds + kMinuteWakeMarginMilliseconds;
    return static_cast<int>(std::min(period, toNextMinute));
}

ClockTick::ClockTick(MainWindowState& state, UiHost& host, const Clock& clock)
    : state_(state), host_(host), clock_(clock) {}

void ClockTick::Attach(ItemExecutor* executor, FileCommands* files) {
    executor_ = executor;
    files_ = files;
}

void ClockTick::OnClockTick() {
    // A tick from an event loop nested inside a pass (nothing there should wait for a person, but
    // a question could) leaves its minute to the next tick after the pass.
    if (stopped_ || passRunning_) {
        return;
    }
    const CalendarTime now = clock_.Now();
    CalendarTime previous = kInvalidTime;
    if (!TakeNewMinute(now, previous)) {
        return;
    }
    passRunning_ = true;
    // Recorded before anything runs: a power cut during the minute's work loses the rest of it
    // rather than running its items a second time at the next start.
    RecordHandledMinute(now);
    // Minutes between `previous` and `now` that no pass saw (sleep, a clock set forward) are made
    // up first, within the limit, when making up is on.
    MakeUp(MissedMinutes(previous, now, state_.catchUpMinutes));
    if (!stopped_) {
        RunPasses(now);
    }
    passRunning_ = false;
    // Questions come after the pass, so asking holds no list and no later minute.
    if (executor_ != nullptr && !stopped_) {
        executor_->RunPendingRequests();
    }
}

bool ClockTick::TakeNewMinute(CalendarTime now, CalendarTime& previous) {
    const auto current = ToLocal(now);
    if (!current) {
        return false;  // past the 32-bit range there is no minute to act on
    }
    const auto last = ToLocal(state_.lastTick);
    if (last && last->minute == current->minute && last->hour == current->hour) {
        return false;  // this minute has been handled
    }
    // The year is not compared: a date one year on to the day counts as unchanged.
    const bool dateChanged = !last || last->day != current->day || last->month != current->month;
    previous = state_.lastTick;
    state_.lastTick = now;
    // A title that carries the time changes every minute.
    if (dateChanged || state_.clockInTitle) {
        UpdateTitle();
    }
    if (host_.IsMinimised()) {
        host_.RedrawIconClock();
    }
    host_.StateChanged();
    return true;
}

void ClockTick::MakeUpMissedAtStart(std::optional<CalendarTime> lastHandled) {
    if (stopped_ || passRunning_ || state_.catchUpMinutes == 0) {
        return;
    }
    passRunning_ = true;
    RecordHandledMinute(state_.lastTick);
    // A first start has nothing to make up; it only starts the record.
    if (lastHandled) {
        MakeUp(MissedMinutes(*lastHandled, state_.lastTick, state_.catchUpMinutes));
    }
    passRunning_ = false;
}

void ClockTick::RecordCurrentMinute() {
    if (!stopped_) {
        RecordHandledMinute(state_.lastTick);
    }
}

void ClockTick::RecordHandledMinute(CalendarTime now) {
    if (lastMinuteFile_ == nullptr || state_.catchUpMinutes == 0) {
        return;
    }
    const WriteStatus written = lastMinuteFile_->Write(now - now % 60);
    if (written.ok) {
        lastMinuteWriteFailed_ = false;
        return;
    }
    if (lastMinuteWriteFailed_) {
        return;  // told once until a write succeeds again
    }
    lastMinuteWriteFailed_ = true;
    host_.ShowNotice(host_.ApplicationName(),
                     "Cannot record the last handled minute in " +
                         lastMinuteFile_->path().string() + ":\n" + written.message +
                         "\nItems missed while Marvend is not running may not be run late.",
                     MessageIcon::Exclamation);
}

void ClockTick::MakeUp(const MissedSpan& missed) {
    if (executor_ == nullptr || missed.empty()) {
        return;
    }
    const MarvendEventList* group = state_.groupMode ? &state_.groupList : nullptr;
    if (RunCatchUp(state_.privateList, group, missed, state_.printLog, state_.deleteAfterExecute,
                   *executor_)) {
        RefillListBox(state_.privateList, state_.privateListBox, ListBoxId::Private);
        state_.privateModified = true;
        host_.StateChanged();
    }
}

void ClockTick::RunPasses(CalendarTime now) {
    if (executor_ == nullptr) {
        return;
    }
    if (RunDuePass(state_.privateList, now, state_.printLog, state_.deleteAfterExecute,
                   *executor_)) {
        RefillListBox(state_.privateList, state_.privateListBox, ListBoxId::Private);
        state_.privateModified = true;
        host_.StateChanged();
    }
    // A remembered group file that could not be opened at start is tried at the refresh minutes.
    if (stopped_ || (!state_.groupMode && state_.groupFileAwaited.empty())) {
        return;
    }
    const auto local = ToLocal(now);
    const int cadence = std::max<int>(1, state_.groupRefreshMinutes);
    if (files_ != nullptr && local && local->minute % cadence == 0) {
        files_->RefreshGroupFile();
    }
    if (stopped_ || !state_.groupMode) {
        return;
    }
    // Group items are never removed by a pass, so the group list box needs no refill.
    RunDuePass(state_.groupList, now, state_.printLog, false, *executor_);
}

void ClockTick::RefillListBox(const MarvendEventList& list, ListBoxModel& listBox, ListBoxId id) {
    listBox.ResetContent();
    FillListBox(list, listBox, state_.use24Hour);
    host_.ListBoxChanged(id);
}

void ClockTick::UpdateTitle() {
    host_.SetTitle(WindowTitle(state_.displayDate, host_.IsMinimised(), state_.lastTick,
                               state_.clockInTitle, state_.use24Hour));
}

void ClockTick::OnSettingsChange(std::optional<std::string_view> section) {
    if (!NoticeConcernsTimeFormat(section)) {
        return;
    }
    state_.use24Hour = Use24HourFrom(host_.LocaleUses24Hour(), kUse24HourDefaultOnChange) != 0;
    RefillListBoxes();
    if (state_.clockInTitle) {
        UpdateTitle();
    }
    host_.StateChanged();
}

void ClockTick::RefillListBoxes() {
    RefillListBox(state_.privateList, state_.privateListBox, ListBoxId::Private);
    if (state_.displayGroup && state_.groupListBox) {
        RefillListBox(state_.groupList, *state_.groupListBox, ListBoxId::Group);
    }
}

void ClockTick::OnTimeZoneChanged() {
    if (stopped_) {
        return;
    }
    ResetTimeZone();
    state_.privateList.ForgetLocalTimes();
    state_.groupList.ForgetLocalTimes();
    RefillListBoxes();
    UpdateTitle();
    host_.RedrawIconClock();
    host_.StateChanged();
}

void ClockTick::Stop() {
    stopped_ = true;
}

}  // namespace marvend
