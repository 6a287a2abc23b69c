// SPDX-License-Identifier: MIT
// The desktop tests run the program's windows on a real display server: "--display=wayland"
// (headless Weston) or "--display=x11" (Xvfb with openbox). When the server cannot start, every
// test is skipped with the reason. "--tray" adds a private session bus with a stand-in tray;
// "--late-tray" the bus alone, where a test starts and stops the tray.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>

#include "desktop/desktop_session.h"
#include "desktop/display_server.h"
#include "desktop/tray_standin.h"

int main(int argc, char** argv) {
    setenv("TZ", "PST8PDT", 1);
    tzset();
    testing::InitGoogleTest(&argc, argv);
    std::string kind = "x11";
    bool tray = false;
    bool lateTray = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--display=", 10) == 0) {
            kind = argv[i] + 10;
        }
        tray = tray || std::strcmp(argv[i], "--tray") == 0;
        lateTray = lateTray || std::strcmp(argv[i], "--late-tray") == 0;
    }
    // Listing the tests (ctest's discovery) needs no display.
    std::unique_ptr<marvend::DisplayServer> server;
    if (!GTEST_FLAG_GET(list_tests)) {
        server = marvend::StartDisplayServer(kind);
        marvend::testing_desktop::SetSession(kind, server->failure(), tray, lateTray);
    } else {
        marvend::testing_desktop::SetSession(kind, "only listing", tray, lateTray);
    }
    if (server == nullptr || !server->failure().empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No notification may reach the tester's own desktop, nor a tray icon its tray.
    std::unique_ptr<marvend::testing_desktop::TrayStandin> trayStandin;
    if ((tray || lateTray) && !GTEST_FLAG_GET(list_tests)) {
        trayStandin = std::make_unique<marvend::testing_desktop::TrayStandin>();
        qputenv("DBUS_SESSION_BUS_ADDRESS", trayStandin->address().toUtf8());
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    }
    int result = 0;
    {
        QApplication app(argc, argv);
        if (trayStandin != nullptr && tray) {
            if (!trayStandin->Start()) {
                std::cerr << "the stand-in tray did not start (dbus-daemon)\n";
                return 1;
            }
        }
        marvend::testing_desktop::CurrentTrayStandin() = trayStandin.get();
        result = RUN_ALL_TESTS();
        trayStandin.reset();
    }
    return result;
}
