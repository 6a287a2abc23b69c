// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clock_tick.h"
#include "app/command_ids.h"
#include "app/commands.h"
#include "app/file_commands.h"
#include "app/main_window_state.h"
#include "app/settings.h"
#include "app/start_at_login.h"
#include "app/ui_host.h"
#include "engine/execution_host.h"
#include "engine/item_executor.h"
#include "model/clock.h"

namespace marvend {

/// The outcome of window creation: `ok`, or why the window could not come into being.
struct CreateStatus {
    bool ok = true;
    std::string message;
};

/// The main window's logic without a window: creation, closing, the end of the session,
/// destruction, the clock tick and the commands. The UI owns one, calls in for everything the user
/// or the system does, and shows the state back through its UiHost.
///
/// Wiring: construct it, build the executor (which takes this object as its ExecutionHost) and the
/// file commands (which work on the same state), Attach both, then Create.
class MainWindowCore final : public ExecutionHost {
  public:
    MainWindowCore(MainWindowState& state, UiHost& host, const Clock& clock,
                   SettingsPaths settings);

    void Attach(ItemExecutor& executor, FileCommands& files);
    /// The switch behind Start at Login; without one the command does nothing.
    void AttachStartAtLogin(StartAtLogin* startAtLogin) { startAtLogin_ = startAtLogin; }

    // Life of the window.

    /// The creation steps: icon font, clock timer, `lastTick`, the option flags, the 12/24-hour
    /// form, the refresh cadence, the files named on the command line, the remembered files and
    /// the window's place. Fails only when the timer cannot be started.
    CreateStatus Create(const std::vector<std::string>& commandLine);
    /// A second start of the program handed over these schedule files: they are opened as the
    /// command line would open them, after the questions about unsaved changes. Handed over while
    /// a pass is running (it waits for a share), they are opened when the pass is over.
    void OpenForwardedFiles(const std::vector<std::string>& names);
    /// Closing (close box, Exit): asks about unsaved private and then group changes; on Yes (or no
    /// question) writes the file and window keys, destroys the state and ends the program. False =
    /// the window stays open and nothing was written.
    bool Close();
    /// The desktop asks whether the session may end: the same questions; false = refuse, nothing
    /// written. The window is not destroyed.
    bool QueryEndSession();
    /// The program is stopped and may ask nothing (a termination signal): the file and window
    /// keys are written as closing writes them, the unsaved schedules go to recovery copies that
    /// the next start offers back, and the program ends. Returns what could not be written, for
    /// the caller to report; empty when everything was.
    std::string EndWithoutQuestions();
    /// The session ends and allows no questions: the same writes; the window stays until the
    /// session ends the program.
    std::string EndSessionWithoutQuestions();
    /// Destruction: empties both lists and list boxes and stops the timer. Deferred to the end of a
    /// tick's pass when one is running, so the pass never walks a destroyed list.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    // The clock.

    /// The timer's tick, and the system clock having been set.
    void OnClockTick();
    void OnTimeChanged() { OnClockTick(); }
    /// The computer woke from sleep: the missed minutes are made up at once.
    void OnWake() { OnClockTick(); }
    /// Once the window is up after creation: makes up the minutes missed while the program was
    /// not running (when making up is on). Later calls do nothing.
    void MakeUpMissedAtStart();
    /// The machine's time zone changed: the lists, title and clock follow it, then the tick looks
    /// at the minute as the new zone tells it.
    void OnTimeZoneChanged();
    /// The time-format notice (none = no section named).
    void OnSettingsChange(std::optional<std::string_view> section);
    /// Milliseconds until a relative timer should wake next (see NextWakeMilliseconds).
    int NextWakeMilliseconds(std::int64_t nowMilliseconds) const;
    int timerPeriodSeconds() const { return timerPeriodSeconds_; }
    ClockTick& tick() { return tick_; }

    // Commands.

    /// Runs the command's handler when its rule enables it; false when it is disabled (or the
    /// window is gone). Double-clicks in the list boxes are EditItem and EditGroupItem.
    bool RunCommand(CommandId command);
    /// The command's enabled and checked state now.
    CommandState StateOf(CommandId command) const { return CommandStateOf(state_, command); }
    /// Looks again whether the desktop will start the program at login (its own settings may have
    /// removed the entry), for the check mark.
    void ReadStartAtLogin();
    /// A list box got the focus: its list becomes the current one.
    void OnPrivateListFocus();
    void OnGroupListFocus();

    // The window's own changes (minimise, restore, move).

    /// The window was minimised or restored: the title follows.
    void OnShowStateChanged();
    /// The normal or maximised window moved or was resized to `rect`.
    void OnWindowRectChanged(const WindowRect& rect);

    // ExecutionHost: what carrying out items needs.
    void Beep() override;
    void ShowMessageWindow(const std::string& text) override;
    void Notify(const std::string& text) override;
    void ShowErrorNotice(const std::string& caption, const std::string& text) override;
    bool AskBeforeEndingSession() override;
    void ShowLateMessageWindow(const std::string& text, CalendarTime due) override;

    MainWindowState& state() { return state_; }
    const MainWindowState& state() const { return state_; }
    UiHost& host() { return host_; }
    const SettingsPaths& settingsPaths() const { return settings_; }

  private:
    bool AskAboutUnsavedChanges();
    void WriteClosingKeys();
    std::string KeepEverything();
    void FinishDestroy();
    /// Opens the files handed over during a pass, once no pass is running.
    void OpenHeldForwardedFiles();
    void RunFileCommand(CommandId command);
    void ToggleOption(OptionKey key, bool& field);
    void ChooseIconFont();
    void ToggleStartAtLogin();
    void ChooseCatchUpMinutes();
    /// A settings write that failed: the user hears of it once per failed write.
    void ReportSettingsWrite(const WriteStatus& status);

    MainWindowState& state_;
    UiHost& host_;
    const Clock& clock_;
    SettingsPaths settings_;
    ItemExecutor* executor_ = nullptr;
    FileCommands* files_ = nullptr;
    LastMinuteFile lastMinuteFile_;
    ClockTick tick_;
    StartAtLogin* startAtLogin_ = nullptr;
    /// The minute the last run handled, read at creation, until the start's making up used it.
    std::optional<CalendarTime> lastRunMinute_;
    bool startMadeUp_ = false;
    /// Files handed over while a pass was running, in order.
    std::vector<std::vector<std::string>> heldForwardedFiles_;
    int timerPeriodSeconds_ = 5;
    bool destroyPending_ = false;
    bool destroyed_ = false;
};

}  // namespace marvend
