// SPDX-License-Identifier: MIT
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <cstdlib>

#include "app/commands.h"
#include "app/group_display.h"
#include "app/group_file_notice.h"
#include "app/icon_clock_text.h"
#include "app/main_window_core.h"
#include "ui/button_bar.h"
#include "ui/clock_icon.h"
#include "ui/font_conversion.h"
#include "ui/icon_clock_window.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui/status_notifier_item.h"
#include "ui/status_panes.h"
#include "ui/text_codec.h"

namespace marvend {

MainWindow::MainWindow(MainWindowState& state, DesktopPlatform platform, QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform) {
    state_.desktopPlacesWindows = platform_.wayland;
    setWindowTitle(QStringLiteral("Marvend"));
    setWindowIcon(ClockIcon());
    area_ = new ScheduleArea(state_, this);
    setCentralWidget(area_);
    iconClock_ = new IconClockWindow();
    BuildMenus();
    BuildKeys();
    BuildTray();

    ButtonBar* bar = area_->buttonBar();
    connect(bar->addButton(), &QPushButton::clicked, this,
            [this] { RunCommand(CommandId::ButtonAdd); });
    connect(bar->editButton(), &QPushButton::clicked, this,
            [this] { RunCommand(CommandId::ButtonEdit); });
    connect(bar->deleteButton(), &QPushButton::clicked, this,
            [this] { RunCommand(CommandId::ButtonDelete); });
    connect(bar->groupCheckBox(), &QCheckBox::clicked, this,
            [this] { RunCommand(CommandId::DisplayGroup); });
    connect(area_, &ScheduleArea::privateListDoubleClicked, this,
            [this] { RunCommand(CommandId::EditItem); });
    connect(area_, &ScheduleArea::groupListDoubleClicked, this,
            [this] { RunCommand(CommandId::EditGroupItem); });
    connect(area_, &ScheduleArea::privateListFocused, this, [this] {
        if (core_ != nullptr) {
            core_->OnPrivateListFocus();
        }
        RefreshStates();
    });
    connect(area_, &ScheduleArea::groupListFocused, this, [this] {
        if (core_ != nullptr) {
            core_->OnGroupListFocus();
        }
        RefreshStates();
    });
    connect(area_, &ScheduleArea::selectionChanged, this, &MainWindow::RefreshStates);
    connect(iconClock_, &IconClockWindow::restoreRequested, this,
            &MainWindow::ShowNormalFromOutside);
    connect(&clockTimer_, &MinuteTimer::tick, this, &MainWindow::OnClockTimer);
}

MainWindow::~MainWindow() {
    delete iconClock_;
}

void MainWindow::Connect(MainWindowCore* core) {
    core_ = core;
    RefreshStates();
}

void MainWindow::BuildMenus() {
    for (const Menu& definition : MenuBar()) {
        const QString title = FromStoredText(definition.title);
        QMenu* menu = menuBar()->addMenu(title);
        for (const MenuEntry& entry : definition.entries) {
            if (!entry.command) {
                menu->addSeparator();
                continue;
            }
            AddCommandAction(menu, *entry.command, FromStoredText(entry.text));
        }
        // This desktop's window menu cannot be extended, so its item ends the Settings menu.
        if (title == QStringLiteral("&Settings")) {
            menu->addSeparator();
            AddCommandAction(menu, CommandId::AlwaysOnTop, FromStoredText(kAlwaysOnTopText));
        }
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { RefreshMenu(menu); });
        // A disabled item gets no hover from the menu, but its prompt may say why it is disabled.
        menu->installEventFilter(this);
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToHide, this,
                [this] { area_->statusPanes()->SetPrompt(QString()); });
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (menu != nullptr && event->type() == QEvent::MouseMove) {
        const QAction* item =
            menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (item != nullptr && !item->isEnabled() && !item->isSeparator() &&
            item->menu() == nullptr) {
            const auto command = static_cast<CommandId>(item->data().toInt());
            area_->statusPanes()->SetPrompt(FromStoredText(CommandPromptIn(state_, command)));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::AddCommandAction(QMenu* menu, CommandId command, const QString& text) {
    QAction* item = menu->addAction(text);
    item->setData(static_cast<int>(command));
    // Items with a check mark are checkable; the rules say which.
    item->setCheckable(CommandStateOf(state_, command).checked.has_value());
    // Read at each hover: the prompt says why an item that cannot act here is disabled.
    connect(item, &QAction::hovered, this, [this, command] {
        area_->statusPanes()->SetPrompt(FromStoredText(CommandPromptIn(state_, command)));
    });
    connect(item, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = item;
}

void MainWindow::BuildKeys() {
    // Insert and Delete always address the private schedule, whichever list is current.
    const std::pair<QKeySequence, AcceleratorKey> keys[] = {
        {QKeySequence(Qt::Key_Insert), AcceleratorKey::Insert},
        {QKeySequence(Qt::Key_Delete), AcceleratorKey::Delete},
        {QKeySequence(Qt::Key_F1), AcceleratorKey::F1},
    };
    for (const auto& [key, accelerator] : keys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this,
                [this, command = AcceleratorCommand(accelerator)] { RunCommand(command); });
    }
}

void MainWindow::BuildTray() {
    if (tray_ != nullptr) {
        return;
    }
    // Without a tray the clock tick looks again each minute (OnClockTimer).
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        if (platform_.wayland && statusItem_ == nullptr) {
            // Qt's Wayland tray is looked for once per process: a tray that comes later (a
            // shell extension switched on, a panel started) gets the program's own item.
            statusItem_ = new StatusNotifierItem(this);
            connect(statusItem_, &StatusNotifierItem::activated, this,
                    &MainWindow::ShowNormalFromOutside);
            connect(statusItem_, &StatusNotifierItem::shownChanged, this,
                    &MainWindow::StatusItemShownChanged);
            statusItem_->SetPicture(windowIcon());
            statusItem_->SetToolTip(windowTitle());
        }
        // On Wayland nothing else can show the time: the taskbar entry's title carries it.
        state_.clockInTitle =
            platform_.wayland && (statusItem_ == nullptr || !statusItem_->shown());
        return;
    }
    if (state_.clockInTitle) {
        state_.clockInTitle = false;
        if (core_ != nullptr) {
            core_->OnShowStateChanged();
        }
    }
    tray_ = new QSystemTrayIcon(ClockIcon(), this);
    auto* trayMenu = new QMenu(this);
    trayMenu->setToolTipsVisible(true);
    QAction* restore = trayMenu->addAction(QStringLiteral("&Restore"));
    connect(restore, &QAction::triggered, this, &MainWindow::ShowNormalFromOutside);
    QAction* onTop = trayMenu->addAction(FromStoredText(kAlwaysOnTopText));
    onTop->setCheckable(true);
    connect(onTop, &QAction::triggered, this, [this] { RunCommand(CommandId::AlwaysOnTop); });
    connect(trayMenu, &QMenu::aboutToShow, this, [this, onTop] {
        const CommandState status = CommandStateOf(state_, CommandId::AlwaysOnTop);
        onTop->setEnabled(status.enabled);
        onTop->setChecked(status.checked.value_or(false));
        onTop->setToolTip(FromStoredText(CommandPromptIn(state_, CommandId::AlwaysOnTop)));
    });
    tray_->setContextMenu(trayMenu);
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
                    ShowNormalFromOutside();
                }
            });
    tray_->setToolTip(windowTitle());
    tray_->setIcon(windowIcon());
    // Hidden by Hide Icon while minimised: the tray icon stays hidden too.
    tray_->setVisible(!(minimised_ && state_.hideIcon));
}

void MainWindow::StatusItemShownChanged() {
    // Shown, the item is the clock as a tray icon is; gone, the title carries it again.
    const bool clockInTitle = !statusItem_->shown();
    if (clockInTitle != state_.clockInTitle) {
        state_.clockInTitle = clockInTitle;
        if (core_ != nullptr && !core_->destroyed()) {
            core_->OnShowStateChanged();
        }
    }
}

QAction* MainWindow::action(CommandId command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

QList<QMenu*> MainWindow::menus() const {
    return menuBar()->findChildren<QMenu*>();
}

void MainWindow::RefreshMenu(QMenu* menu) {
    if (core_ != nullptr && !core_->destroyed()) {
        core_->ReadStartAtLogin();
    }
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || item->menu() != nullptr) {
            continue;
        }
        const auto command = static_cast<CommandId>(item->data().toInt());
        const CommandState status = CommandStateOf(state_, command);
        item->setEnabled(status.enabled);
        if (status.checked) {
            item->setChecked(*status.checked);
        }
        // Why an item cannot act here is longer than the status bar may show: a tooltip too.
        const std::string_view why = CommandPromptIn(state_, command);
        item->setToolTip(why != CommandPrompt(command) ? FromStoredText(why) : QString());
    }
}

void MainWindow::RefreshStates() {
    StatusPanes* panes = area_->statusPanes();
    panes->SetIndicators(state_.groupMode, state_.supervisor);
    panes->SetIdleNotice(FromStoredText(GroupFileNotice(state_)));
    panes->SetDateAndTime(FromStoredText(Format(state_.lastTick, "%m/%d/%y")),
                          FromStoredText(FormatClockTime(state_.lastTick, state_.use24Hour, true)));
    iconClock_->SetAlwaysOnTop(state_.alwaysOnTop);
    ButtonBar* bar = area_->buttonBar();
    bar->addButton()->setEnabled(CommandStateOf(state_, CommandId::ButtonAdd).enabled);
    bar->editButton()->setEnabled(CommandStateOf(state_, CommandId::ButtonEdit).enabled);
    bar->deleteButton()->setEnabled(CommandStateOf(state_, CommandId::ButtonDelete).enabled);
    const CommandState group = CommandStateOf(state_, CommandId::DisplayGroup);
    bar->groupCheckBox()->setEnabled(group.enabled);
    bar->groupCheckBox()->setChecked(group.checked.value_or(false));
    // The menu items follow too, so keys and a menu opened later see the same rules.
    for (QMenu* menu : menus()) {
        RefreshMenu(menu);
    }
    // The tray icon and the window icon show the time whether the window is minimised or not.
    if (FromStoredText(IconClockText(state_.lastTick, state_.use24Hour)) != shownClockText_ ||
        FontFromLogical(state_.iconLogFont) != shownClockFont_) {
        RedrawIconClock();
    }
}

void MainWindow::RunCommand(CommandId command) {
    if (core_ == nullptr || core_->destroyed()) {
        return;
    }
    core_->RunCommand(command);
    if (!core_->destroyed()) {
        RefreshStates();
    }
}

void MainWindow::GroupListShown(bool shown) {
    area_->ShowGroupListBox(shown);
}

void MainWindow::RedrawIconClock() {
    const QFont font = FontFromLogical(state_.iconLogFont);
    const QString text = FromStoredText(IconClockText(state_.lastTick, state_.use24Hour));
    iconClock_->SetFace(font, text);
    iconClock_->SetAlwaysOnTop(state_.alwaysOnTop);
    shownClockFont_ = font;
    shownClockText_ = text;
    const QIcon picture = IconClockIcon(font, text);
    setWindowIcon(picture);
    if (tray_ != nullptr) {
        tray_->setIcon(picture);
        tray_->setToolTip(windowTitle());
    }
    if (statusItem_ != nullptr) {
        statusItem_->SetPicture(picture);
    }
}

bool MainWindow::StartClockTimer(int periodSeconds) {
    clockTimer_.Start(MinuteTimer::ModeFor([](const char* name) { return std::getenv(name); }),
                      periodSeconds);
    return true;
}

void MainWindow::StopClockTimer() {
    clockTimer_.Stop();
}

void MainWindow::OnClockTimer() {
    if (core_ == nullptr) {
        return;
    }
    // The timer has re-armed itself already: the tick may sit in a question for minutes while
    // ticks go on.
    core_->OnClockTick();
    if (core_->destroyed()) {
        return;
    }
    RefreshStates();
    // A tray switched on later (a shell extension, a panel applet) takes the icon without a
    // restart; looked for here, after the minute's work, rather than by a timer of its own.
    if (tray_ == nullptr) {
        BuildTray();
    }
}

WindowRect MainWindow::CurrentRect() const {
    // Wayland tells no program where its window is: the remembered place stays as it was (for
    // the next X11 session); only the size is the window's.
    const QPoint place =
        platform_.wayland ? QPoint(state_.windowRect.left, state_.windowRect.top) : pos();
    const auto s16 = [](int value) { return static_cast<std::int16_t>(value); };
    return {s16(place.x()), s16(place.y()), s16(place.x() + width()), s16(place.y() + height())};
}

void MainWindow::RecordRect() {
    if (core_ != nullptr && !minimised_ && !isMinimized() && isVisible()) {
        core_->OnWindowRectChanged(CurrentRect());
    }
}

void MainWindow::ShowNormalFromOutside() {
    minimised_ = false;
    iconClock_->hide();
    if (tray_ != nullptr) {
        tray_->show();
    }
    if (platform_.wayland && !isActiveWindow() && QApplication::activeModalWidget() == nullptr) {
        // A program cannot un-minimise its window on Wayland (the desktop may not even have told
        // it), but the desktop shows a window that appears anew.
        hide();
    }
    showNormal();
    raise();
    // With the desktop's activation token in $XDG_ACTIVATION_TOKEN, Qt's Wayland plugin hands it
    // over here, and the desktop brings the window to the front.
    activateWindow();
    if (core_ != nullptr) {
        core_->OnShowStateChanged();
    }
    RecordRect();
}

void MainWindow::ShowForSecondStart(const QString& activationToken) {
    // Wayland raises a window only with a token from the desktop, which the second start had;
    // Qt's Wayland plugin takes it from the environment (and removes it once used).
    if (!activationToken.isEmpty()) {
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    }
    ShowNormalFromOutside();
}

void MainWindow::Minimised() {
    minimised_ = true;
    if (core_ != nullptr) {
        core_->OnShowStateChanged();
    }
    RedrawIconClock();
    if (platform_.wayland) {
        // The desktop keeps the minimised window in its taskbar; the tray icon or the title shows
        // the clock. No program window can stand in for the icon there, nor hide it.
        return;
    }
    if (state_.hideIcon) {
        // Hidden, tray icon included: only a second start brings the window back.
        iconClock_->hide();
        if (tray_ != nullptr) {
            tray_->hide();
        }
        QTimer::singleShot(0, this, &QWidget::hide);
        return;
    }
    iconClock_->ShowClock();
}

void MainWindow::Restored() {
    minimised_ = false;
    iconClock_->hide();
    if (core_ != nullptr) {
        core_->OnShowStateChanged();
    }
    area_->LayOut();
    RecordRect();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized()) {
            if (!minimised_) {
                Minimised();
            }
        } else if (minimised_ ||
                   static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) {
            Restored();
        } else {
            RecordRect();
        }
    } else if (event->type() == QEvent::ActivationChange && platform_.wayland && minimised_ &&
               isActiveWindow()) {
        // Wayland reports no restore from the taskbar; a window that has the focus again is
        // restored. Qt may still hold the minimised state, whose change then restores.
        if (isMinimized()) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
        } else {
            Restored();
        }
    } else if (event->type() == QEvent::WindowTitleChange && statusItem_ != nullptr) {
        statusItem_->SetToolTip(windowTitle());
    } else if (event->type() == QEvent::LocaleChange && core_ != nullptr) {
        core_->OnSettingsChange(std::nullopt);
        RefreshStates();
    }
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    RecordRect();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    RecordRect();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is the core's decision: it asks its questions and, when the window may go, ends
    // the program through the host.
    event->ignore();
    RunCommand(CommandId::Exit);
}

}  // namespace marvend
