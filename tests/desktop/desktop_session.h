// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <string>

namespace marvend::testing_desktop {

/// What this test process runs on: "wayland" or "x11", and why the display server is missing
/// (empty when it runs); `tray` when a stand-in tray (a StatusNotifierWatcher on a private bus)
/// runs from the start; `lateTray` when the private bus is there but the test starts the tray.
/// Qt looks for a tray once per process, so a test with a tray and one without cannot share a
/// process.
struct Session {
    std::string kind;
    std::string failure;
    bool tray = false;
    bool lateTray = false;
};

inline Session& CurrentSession() {
    static Session session;
    return session;
}

inline void SetSession(const std::string& kind, const std::string& failure, bool tray,
                       bool lateTray) {
    CurrentSession() = {kind, failure, tray, lateTray};
}

inline bool OnWayland() {
    return CurrentSession().kind == "wayland";
}

/// Runs the event loop until `done()` holds; false when it still does not after `milliseconds`.
/// (QtTest's QTRY macros report to QtTest, not to GoogleTest.)
template <typename Predicate>
bool WaitFor(Predicate done, int milliseconds = 5000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

}  // namespace marvend::testing_desktop

/// Skips the test, saying why, when the display server could not start, or when the session has
/// a tray and the test wants none (`wantTray` false) or the other way round.
#define SKIP_WITHOUT_DISPLAY_SERVER(wantTray)                                                    \
    do {                                                                                         \
        const auto& session = ::marvend::testing_desktop::CurrentSession();                      \
        if (!session.failure.empty()) {                                                          \
            GTEST_SKIP() << "no " << session.kind << " display server: " << session.failure;     \
        }                                                                                        \
        if (session.tray != (wantTray)) {                                                        \
            GTEST_SKIP() << ((wantTray) ? "needs the stand-in tray: run with --tray"             \
                                        : "needs a desktop without a tray: run without --tray"); \
        }                                                                                        \
    } while (false)
