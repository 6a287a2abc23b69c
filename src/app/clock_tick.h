// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/file_commands.h"
#include "app/last_minute_file.h"
#include "app/main_window_state.h"
#include "app/ui_host.h"
#include "engine/catch_up.h"
#include "engine/item_executor.h"
#include "model/clock.h"

namespace marvend {

/// When the next local minute begins after `nowMilliseconds`, both counted in milliseconds from
/// 1970-01-01 00:00:00 UTC: the deadline the clock's wake-up is armed for. A moment exactly at a
/// minute's start gets the following minute. Outside the calendar's range, the next whole UTC
/// minute.
std::int64_t NextMinuteStartMilliseconds(std::int64_t nowMilliseconds);

/// How late after a minute begins a relative timer is asked to wake, so that the clock it reads
/// already shows the new minute even when the timer's clock and the wall clock drift apart.
inline constexpr int kMinuteWakeMarginMilliseconds = 20;

/// How long a relative timer waits before the next tick: the timer's period, or less when the
/// next local minute begins sooner, so that no minute passes unseen whatever the period.
/// `nowMilliseconds` counts from 1970-01-01 00:00:00 UTC.
int NextWakeMilliseconds(std::int64_t nowMilliseconds, int periodSeconds);

/// The clock tick that drives the scheduler: once per new local minute it renews the title on a
/// date change, has the icon clock redrawn, runs the due pass over the private list (refilling its
/// list box after removals) and, in group mode, refreshes the group file on its cadence and runs
/// the due pass over the group list.
///
/// Nothing in a pass waits for a person: notices are modeless, and requests that ask questions
/// (a restart's end-of-session questions) are left with the executor and asked once the pass is
/// over. While such a question is open the nested event loop goes on ticking, and every later
/// minute's passes run at their own minute.
///
/// With making up on (`catchUpMinutes`), each new minute first records itself in the last-minute
/// file and makes up the minutes that went by since the last handled one without a pass (the
/// machine slept, the clock jumped forward), within the limit, before the minute's own passes.
class ClockTick {
  public:
    ClockTick(MainWindowState& state, UiHost& host, const Clock& clock);

    /// The executor that carries due items out and the file code that refreshes the group file.
    /// Without an executor no pass runs; without file commands no refresh runs.
    void Attach(ItemExecutor* executor, FileCommands* files);
    /// Where the last handled minute is kept while making up is on; null: nowhere.
    void AttachLastMinuteFile(const LastMinuteFile* file) { lastMinuteFile_ = file; }

    /// At start: makes up the minutes missed since `lastHandled` (the minute the last run of the
    /// program handled; none at a first start) and before the start minute, which itself gets no
    /// pass. Records the start minute as handled.
    void MakeUpMissedAtStart(std::optional<CalendarTime> lastHandled);
    /// Records the minute of `lastTick` as handled, as making up has just been switched on.
    void RecordCurrentMinute();

    /// One timer tick (also run at once when the system clock was set).
    void OnClockTick();

    /// Sets the title from `displayDate`, the window's state and `lastTick`.
    void UpdateTitle();

    /// A settings-change notice naming `section` (none: unnamed). A notice about the time format
    /// re-reads `use24Hour` (24-hour when the desktop does not say) and refills the list boxes.
    void OnSettingsChange(std::optional<std::string_view> section);

    /// The machine's time zone changed: one zone for every conversion from now on. The cached
    /// breakdowns go, both list boxes are refilled and the title, panes and icon clock redrawn,
    /// so the list shows the minutes the items will fire at.
    void OnTimeZoneChanged();

    /// True while a tick's passes are running.
    bool InPass() const { return passRunning_; }

    /// No further passes: the window is going away.
    void Stop();

  private:
    /// The one place that decides whether `now` begins a minute not handled yet; when it does,
    /// `lastTick` moves on to `now`. `previous` receives the minute handled before.
    bool TakeNewMinute(CalendarTime now, CalendarTime& previous);
    void RecordHandledMinute(CalendarTime now);
    void MakeUp(const MissedSpan& missed);
    void RunPasses(CalendarTime now);
    void RefillListBox(const MarvendEventList& list, ListBoxModel& listBox, ListBoxId id);
    void RefillListBoxes();

    MainWindowState& state_;
    UiHost& host_;
    const Clock& clock_;
    ItemExecutor* executor_ = nullptr;
    FileCommands* files_ = nullptr;
    const LastMinuteFile* lastMinuteFile_ = nullptr;
    bool lastMinuteWriteFailed_ = false;
    bool passRunning_ = false;
    bool stopped_ = false;
};

}  // namespace marvend
