#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "app/file_commands.h"
#include "app/main_window_state.h"
#include "app/ui_host.h"
#include "engine/item_executor.h"
#include "model/clock.h"

namespace marvend {

/// How late after a minute begins the timer is asked to wake, so that the clock it reads already
/// shows the new minute.
inline constexpr int kMinuteWakeMarginMilliseconds = 20;

/// How long the timer waits before the next tick: the timer's period, or less when the next local
/// minute begins sooner, so that no minute passes unseen whatever the period. `nowMilliseconds`
/// counts from 1970-01-01 00:00:00 UTC.
int NextWakeMilliseconds(std::int64_t nowMilliseconds, int periodSeconds);

/// The clock tick that drives the scheduler: once per new local minute it renews the title on a
/// date change, has the icon clock redrawn, runs the due pass over the private list (refilling its
/// list box after removals) and, in group mode, refreshes the group file on its cadence and runs
/// the due pass over the group list.
///
/// A due item may hold the tick inside a question for minutes while the UI's nested event loop
/// keeps delivering ticks. Such a tick only records its new minute; the minute's passes run, in
/// order, as soon as the earlier pass is finished, so no pass ever walks a list another pass is
/// still walking and no minute's work is dropped.
class ClockTick {
  public:
    ClockTick(MainWindowState& state, UiHost& host, const Clock& clock);

    /// The executor that carries due items out and the file code that refreshes the group file.
    /// Without an executor no pass runs; without file commands no refresh runs.
    void Attach(ItemExecutor* executor, FileCommands* files);

    /// One timer tick (also run at once when the system clock was set).
    void OnClockTick();

    /// Sets the title from `displayDate`, the window's state and `lastTick`.
    void UpdateTitle();

    /// A settings-change notice naming `section` (none: unnamed). A notice about the time format
    /// re-reads `use24Hour` (24-hour when the desktop does not say) and refills the list boxes.
    void OnSettingsChange(std::optional<std::string_view> section);

    /// True while a tick's passes are running (possibly inside a question).
    bool InPass() const { return passRunning_; }
    /// Minutes recorded by ticks that arrived during a pass and still waiting for their passes.
    std::size_t PendingMinutes() const { return pendingMinutes_.size(); }

    /// No further passes: the window is going away. Minutes still waiting are dropped.
    void Stop();

  private:
    void RunPasses(CalendarTime now);
    void RefillListBox(const MarvendEventList& list, ListBoxModel& listBox, ListBoxId id);

    MainWindowState& state_;
    UiHost& host_;
    const Clock& clock_;
    ItemExecutor* executor_ = nullptr;
    FileCommands* files_ = nullptr;
    std::deque<CalendarTime> pendingMinutes_;
    bool passRunning_ = false;
    bool stopped_ = false;
};

}  // namespace marvend
