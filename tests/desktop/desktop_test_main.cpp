// SPDX-License-Identifier: MIT
// The desktop tests run the program's windows on a real display server: "--display=wayland"
// (headless Weston) or "--display=x11" (Xvfb with openbox). When the server cannot start, every
// test is skipped with the reason.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "desktop/desktop_session.h"
#include "desktop/display_server.h"

int main(int argc, char** argv) {
    setenv("TZ", "PST8PDT", 1);
    tzset();
    testing::InitGoogleTest(&argc, argv);
    std::string kind = "x11";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--display=", 10) == 0) {
            kind = argv[i] + 10;
        }
    }
    // Listing the tests (ctest's discovery) needs no display.
    std::unique_ptr<marvend::DisplayServer> server;
    if (!GTEST_FLAG_GET(list_tests)) {
        server = marvend::StartDisplayServer(kind);
        marvend::testing_desktop::SetSession(kind, server->failure());
    } else {
        marvend::testing_desktop::SetSession(kind, "only listing");
    }
    if (server == nullptr || !server->failure().empty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // No notification may reach the tester's own desktop.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
