// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_core.h"
#include "app/main_window_state.h"
#include "app/settings.h"
#include "app/start_at_login.h"
#include "model/clock.h"
#include "ui/event_loop_waiter.h"

namespace marvend {

class ActionExecutor;
class ChildReaper;
class DesktopNotifier;
class Launcher;
class MainWindow;
class Power;
class QtUiHost;
class ScheduleFileCommands;
class SoundEvents;
class WindowShower;

/// Where the pieces of the desktop program come from; tests replace the launcher and power so
/// that nothing real is started or ended.
struct MarvendAppOptions {
    std::string configDirectory;
    std::string programPath;  ///< names the application profile and the message captions
    QString helpIndex;
    Launcher* launcher = nullptr;         ///< null: the real launcher
    Power* power = nullptr;               ///< null: the real session end and reboot
    const Clock* clock = nullptr;         ///< null: the computer's clock
    DesktopNotifier* notifier = nullptr;  ///< null: the session bus's notification service
    /// The beep where there is no X bell; null: the desktop's event sounds (libcanberra)
    SoundEvents* sounds = nullptr;
    /// null: the XDG autostart entry of the running program
    StartAtLogin* startAtLogin = nullptr;
};

/// The desktop program wired together: the main window's state and logic, the file commands, the
/// executor with its launcher and power, the Qt host and the main window.
class MarvendApp {
  public:
    explicit MarvendApp(MarvendAppOptions options);
    ~MarvendApp();
    MarvendApp(const MarvendApp&) = delete;
    MarvendApp& operator=(const MarvendApp&) = delete;

    /// Window creation with the schedule files named in `arguments` (after the program's name).
    CreateStatus Create(const std::vector<std::string>& arguments);

    MainWindowState& state() { return state_; }
    MainWindowCore& core() { return *core_; }
    MainWindow& window() { return *window_; }
    QtUiHost& host() { return *host_; }
    const SettingsPaths& settingsPaths() const { return settingsPaths_; }

  private:
    MarvendAppOptions options_;
    SystemClock systemClock_;
    SettingsPaths settingsPaths_;
    MainWindowState state_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QtUiHost> host_;
    std::unique_ptr<MainWindowCore> core_;
    std::unique_ptr<ChildReaper> reaper_;
    std::unique_ptr<WindowShower> shower_;
    std::unique_ptr<Launcher> launcher_;
    std::unique_ptr<Power> power_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<SoundEvents> sounds_;
    std::unique_ptr<ActionExecutor> executor_;
    /// Serves the window while a call on the group file waits for its share.
    EventLoopWaiter fileCallWaiter_;
    std::unique_ptr<ScheduleFileCommands> files_;
    std::unique_ptr<StartAtLogin> startAtLogin_;
};

/// The help pages' index: in $MARVEND_HELP_DIR when that is set, else where the pages are installed
/// relative to the program (../share/marvend/help), else in help/ next to the program (a build
/// directory).
QString FindHelpIndex();

/// The body of `marvend`'s main: the single-instance check, the dialog look, the program and its
/// event loop. Returns the exit code.
int RunMarvend(int argc, char** argv);

}  // namespace marvend
