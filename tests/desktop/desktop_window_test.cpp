// SPDX-License-Identifier: MIT
// The main window on a real display server, X11 and Wayland: what stands in for the icon clock,
// with and without a tray, the options the desktop does not allow, a second start and the beep.

#include <gtest/gtest.h>

#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <fstream>

#include "app/commands.h"
#include "desktop/desktop_session.h"
#include "desktop/tray_standin.h"
#include "platform/single_instance.h"
#include "ui/icon_clock_window.h"
#include "ui/qt_ui_host.h"
#include "ui/schedule_area.h"
#include "ui/status_panes.h"
#include "ui/ui_fixture.h"

namespace marvend::testing_desktop {
namespace {

using testing_ui::MarvendUiTest;

/// The program's window shown on this process's display server, from settings the test writes.
class DesktopWindowTest : public MarvendUiTest {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY_SERVER(false);
        MarvendUiTest::SetUp();
    }

    void ShowWith(const std::string& settings) {
        std::ofstream(HomeFile("MARVEND.INI")) << settings;
        Start();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    }

    void Minimise() {
        window().showMinimized();
        ASSERT_TRUE(WaitFor([this] { return window().minimisedState(); }));
    }

    QString Title() const { return app_->window().windowTitle(); }
};

// The fixture's clock stands at 09:30 on 03/05/2026; no tray runs on either display server.
TEST_F(DesktopWindowTest, MinimisedTheClockIsTheIconWindowOnX11AndTheTaskbarTitleOnWayland) {
    ShowWith("[Options]\nLoadOnStartup=NO\nX=40\nY=30\nWidth=500\nHeight=300\n");
    if (OnWayland()) {
        // The title carries the clock from the start: the desktop may never say "minimised".
        EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:30"));
        // Nor can the window be placed: the remembered place stays for the next X11 session.
        window().resize(520, 310);
        EXPECT_TRUE(WaitFor([this] { return window().width() == 520; }));
        EXPECT_EQ(state().windowRect.left, 40);
        EXPECT_EQ(state().windowRect.top, 30);
    } else {
        EXPECT_EQ(Title(), QStringLiteral("Marvend"));
    }
    Minimise();
    if (OnWayland()) {
        EXPECT_FALSE(window().iconClock()->isVisible());
        EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:30"));
        clock_.now += 60;
        app_->core().OnClockTick();
        EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:31"));
    } else {
        EXPECT_TRUE(WaitFor([this] { return window().iconClock()->isVisible(); }));
        EXPECT_EQ(window().iconClock()->text(), QStringLiteral("9:30"));
        EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05"));
    }
}

TEST_F(DesktopWindowTest, HideIconHidesTheMinimisedWindowOnlyOnX11) {
    ShowWith("[Options]\nLoadOnStartup=NO\nHideIcon=YES\n");
    Minimise();
    QTest::qWait(100);
    EXPECT_FALSE(window().iconClock()->isVisible());
    // On Wayland the taskbar entry is all the user has to click: it stays.
    EXPECT_EQ(window().isVisible(), OnWayland());
}

TEST_F(DesktopWindowTest, AlwaysOnTopAndHideIconAreDisabledOnWaylandAndTheirPromptSaysWhy) {
    ShowWith("[Options]\nLoadOnStartup=NO\n");
    QMenu* settings = nullptr;
    for (QMenu* menu : window().menus()) {
        if (menu->actions().contains(window().action(CommandId::HideIcon))) {
            settings = menu;
        }
    }
    ASSERT_NE(settings, nullptr);
    settings->popup(window().mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
    StatusPanes* panes = window().area()->statusPanes();
    for (const CommandId command : {CommandId::HideIcon, CommandId::AlwaysOnTop}) {
        QAction* item = window().action(command);
        EXPECT_EQ(item->isEnabled(), !OnWayland()) << item->text().toStdString();
        // The mouse on the item, as a user points at it (sent to the window: Wayland lets no
        // program move the pointer).
        QTest::mouseMove(settings->windowHandle(), settings->actionGeometry(item).center());
        const QString prompt = OnWayland() ? QStringLiteral(
                                                 "Not available on Wayland: the desktop places and "
                                                 "stacks windows")
                               : command == CommandId::HideIcon
                                   ? QStringLiteral("Hides icon when iconized")
                                   : QStringLiteral("Ready");
        EXPECT_TRUE(WaitFor([&] { return panes->PaneText(StatusPanes::kPromptPane) == prompt; }))
            << panes->PaneText(StatusPanes::kPromptPane).toStdString();
        // The status bar may cut the reason short; the item's tooltip shows all of it.
        if (OnWayland()) {
            EXPECT_EQ(item->toolTip(), prompt);
        } else {
            EXPECT_FALSE(item->toolTip().contains(QStringLiteral("Wayland")));
        }
    }
    settings->hide();
    // Given anyway, the command changes nothing where it cannot act.
    window().RunCommand(CommandId::AlwaysOnTop);
    EXPECT_EQ(state().alwaysOnTop, !OnWayland());
}

TEST_F(DesktopWindowTest, ASecondStartBringsTheMinimisedWindowForwardWithItsActivationToken) {
    ShowWith("[Options]\nLoadOnStartup=NO\n");
    // The second start finds this copy by the configuration directory and the runtime directory
    // (on Wayland, Weston's).
    qputenv("MARVEND_HOME", home_.path().toLocal8Bit());
    if (!OnWayland()) {
        qputenv("XDG_RUNTIME_DIR", home_.path().toLocal8Bit());
    }
    SingleInstance instance(SingleInstance::DefaultSocketPath());
    ASSERT_TRUE(instance.Listen());
    QSignalSpy asked(&instance, &SingleInstance::showRequested);
    QObject::connect(&instance, &SingleInstance::showRequested, &window(),
                     &MainWindow::ShowForSecondStart);
    // A message window the user has not closed yet stays open through it all.
    app_->host().ShowMessageWindow("Stand up");
    QWidget* message = nullptr;
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible() && shown->windowTitle() == QStringLiteral("Marvend Message")) {
            message = shown;
        }
    }
    ASSERT_NE(message, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(message));
    Minimise();

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("token-from-desk"));
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MARVEND_PATH), {});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).toString(), QStringLiteral("token-from-desk"));

    EXPECT_TRUE(WaitFor([this] { return !window().minimisedState(); }));
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().iconClock()->isVisible());
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(message));
    if (OnWayland()) {
        // Shown anew. Headless Weston 10 has no seat and no xdg-activation, so nothing there
        // can be the active window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    } else {
        EXPECT_TRUE(WaitFor([this] { return window().isActiveWindow(); }));
    }
    qunsetenv("MARVEND_HOME");
    qunsetenv("XDG_ACTIVATION_TOKEN");
}

TEST_F(DesktopWindowTest, TheBeepIsTheXBellOnX11AndTheDesktopsBellSoundOnWayland) {
    ShowWith("[Options]\nLoadOnStartup=NO\n");
    app_->core().Beep();
    if (OnWayland()) {
        ASSERT_EQ(sounds_.played.size(), 1u);
        EXPECT_EQ(sounds_.played[0].first, "bell");
        EXPECT_EQ(sounds_.played[0].second, "Marvend");
    } else {
        EXPECT_TRUE(sounds_.played.empty());
    }
}

// With a tray (a stand-in StatusNotifierWatcher, as KDE Plasma and GNOME's AppIndicator
// extension offer): on Wayland the tray icon is the clock, on X11 the clock window stays beside it.
class DesktopTrayTest : public testing_ui::MarvendUiTest {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY_SERVER(true);
        MarvendUiTest::SetUp();
    }
};

TEST_F(DesktopTrayTest, MinimisedWithATrayTheTrayIconIsTheClockOnWayland) {
    std::ofstream(HomeFile("MARVEND.INI")) << "[Options]\nLoadOnStartup=NO\n";
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    QSystemTrayIcon* tray = window().trayIcon();
    ASSERT_NE(tray, nullptr);
    EXPECT_TRUE(tray->isVisible());
    EXPECT_TRUE(WaitFor([] {
        return CurrentTrayStandin()
                   ->calls()
                   .filter(QStringLiteral("RegisterStatusNotifierItem"))
                   .size() == 1;
    })) << CurrentTrayStandin()->calls().join(QLatin1Char('\n')).toStdString();
    // With a tray the title follows the usual caption rules on both display servers.
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend"));

    window().showMinimized();
    ASSERT_TRUE(WaitFor([this] { return window().minimisedState(); }));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend - 03/05"));
    EXPECT_EQ(tray->toolTip(), QStringLiteral("Marvend - 03/05"));
    EXPECT_TRUE(tray->isVisible());
    if (OnWayland()) {
        EXPECT_FALSE(window().iconClock()->isVisible());
    } else {
        EXPECT_TRUE(WaitFor([this] { return window().iconClock()->isVisible(); }));
    }

    // A click on the tray icon brings the window back.
    emit tray->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(WaitFor([this] { return !window().minimisedState(); }));
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isMinimized());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend"));
}

}  // namespace
}  // namespace marvend::testing_desktop
