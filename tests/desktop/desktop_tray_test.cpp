// SPDX-License-Identifier: MIT
// The main window with a tray (a stand-in StatusNotifierWatcher, as KDE Plasma and GNOME's
// AppIndicator extension offer): on Wayland the tray icon is the clock, on X11 the clock window
// stays beside it.

#include <gtest/gtest.h>

#include <QSystemTrayIcon>
#include <QTest>
#include <fstream>

#include "desktop/desktop_session.h"
#include "desktop/tray_standin.h"
#include "ui/icon_clock_window.h"
#include "ui/ui_fixture.h"

namespace marvend::testing_desktop {
namespace {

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
