// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <map>

#include "app/command_ids.h"
#include "app/main_window_state.h"
#include "platform/minute_timer.h"
#include "ui/desktop_platform.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace marvend {

class IconClockWindow;
class MainWindowCore;
class ScheduleArea;
class StatusNotifierItem;

/// The main window: menus, keys, the client area with its bars and lists, the icon clock and the
/// tray icon. It shows the state and forwards every command, focus change, double-click, move,
/// resize, minimise and close to the core; the core decides.
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    /// `platform` decides what stands in for the icon clock: the clock window on X11; on
    /// Wayland the tray icon, or the title of the taskbar entry where there is no tray.
    explicit MainWindow(MainWindowState& state, DesktopPlatform platform = CurrentDesktopPlatform(),
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    /// The core this window forwards to; it outlives the window's use of it.
    void Connect(MainWindowCore* core);

    /// Whether the window is minimised or hidden by Hide Icon.
    bool minimisedState() const { return minimised_; }
    /// Shows the window in its normal state, restored and active (a second start, the clock's
    /// double-click, the tray icon). On Wayland a window that is not already the active one is
    /// shown anew, which the desktop cannot refuse, and raised with the activation token in
    /// $XDG_ACTIVATION_TOKEN where a second start passed one.
    void ShowNormalFromOutside();

    /// A second start asked for the window: shown as above, raised with the desktop's token the
    /// second start was given (empty: none).
    void ShowForSecondStart(const QString& activationToken);

    const DesktopPlatform& platform() const { return platform_; }
    /// The tray icon, or null while the desktop has no tray.
    QSystemTrayIcon* trayIcon() const { return tray_; }
    /// On Wayland without a tray at start: the program's own tray item, offered to a tray that
    /// appears later; null elsewhere.
    StatusNotifierItem* statusItem() const { return statusItem_; }

    /// Renews the icon clock's picture (clock window, window icon, tray icon) from the state.
    void RedrawIconClock();
    /// The group list box was created or destroyed.
    void GroupListShown(bool shown);
    /// Sets the buttons, the check box and the status panes from the core's rules and the state.
    void RefreshStates();
    /// Sets the enabled and checked states of one menu's items from the core's rules.
    void RefreshMenu(QMenu* menu);
    /// Runs a command if its rule enables it, then shows the state again.
    void RunCommand(CommandId command);

    /// The one clock timer: wakes at each minute's start and when the clock is set (relative to
    /// the period and the next minute where the clock is faked; see MinuteTimer).
    bool StartClockTimer(int periodSeconds);
    void StopClockTimer();
    bool clockTimerActive() const { return clockTimer_.isActive(); }

    /// The window's rectangle as the state records it (frame position, client size).
    WindowRect CurrentRect() const;

    ScheduleArea* area() const { return area_; }
    IconClockWindow* iconClock() const { return iconClock_; }
    QAction* action(CommandId command) const;
    const std::map<CommandId, QAction*>& actions() const { return actions_; }
    QList<QMenu*> menus() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenus();
    void AddCommandAction(QMenu* menu, CommandId command, const QString& text);
    void BuildKeys();
    void BuildTray();
    void StatusItemShownChanged();
    void OnClockTimer();
    void Minimised();
    void Restored();
    void RecordRect();

    MainWindowState& state_;
    DesktopPlatform platform_;
    MainWindowCore* core_ = nullptr;
    ScheduleArea* area_;
    IconClockWindow* iconClock_;
    QSystemTrayIcon* tray_ = nullptr;
    StatusNotifierItem* statusItem_ = nullptr;
    std::map<CommandId, QAction*> actions_;
    MinuteTimer clockTimer_;
    // What the window icon and the tray icon show now.
    QFont shownClockFont_;
    QString shownClockText_;
    bool minimised_ = false;
};

}  // namespace marvend
