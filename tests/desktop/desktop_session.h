// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <string>

namespace marvend::testing_desktop {

/// What this test process runs on: "wayland" or "x11", and why the display server is missing
/// (empty when it runs).
struct Session {
    std::string kind;
    std::string failure;
};

inline Session& CurrentSession() {
    static Session session;
    return session;
}

inline void SetSession(const std::string& kind, const std::string& failure) {
    CurrentSession() = {kind, failure};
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

/// Skips the test when the display server could not start, saying why.
#define SKIP_WITHOUT_DISPLAY_SERVER()                                                        \
    do {                                                                                     \
        const auto& session = ::marvend::testing_desktop::CurrentSession();                  \
        if (!session.failure.empty()) {                                                      \
            GTEST_SKIP() << "no " << session.kind << " display server: " << session.failure; \
        }                                                                                    \
    } while (false)
