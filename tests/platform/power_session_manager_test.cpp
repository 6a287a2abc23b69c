// SPDX-License-Identifier: MIT
#include "platform/power_session_manager.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

#include "support/dbus_standin.h"
#include "support/fake_power.h"

namespace marvend {
namespace {

/// A desktop's session manager as it appears on the bus.
struct Desktop {
    QString service;
    QString path;
};
const Desktop kGnome{QStringLiteral("org.gnome.SessionManager"),
                     QStringLiteral("/org/gnome/SessionManager")};
const Desktop kKde{QStringLiteral("org.kde.Shutdown"), QStringLiteral("/Shutdown")};
const Desktop kKdePrompt{QStringLiteral("org.kde.LogoutPrompt"), QStringLiteral("/LogoutPrompt")};
const Desktop kXfce{QStringLiteral("org.xfce.SessionManager"),
                    QStringLiteral("/org/xfce/SessionManager")};

class SessionManagerPowerTest : public testing::Test {
  protected:
    void SetUp() override {
        // An empty address means the private bus daemon did not start.
        if (bus.address().isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
    }
    void TearDown() override {
        running.clear();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    /// Starts a stand-in for `desktop`; `refuse` makes it answer every call with an error.
    DBusStandin& Run(const Desktop& desktop, bool refuse = false) {
        running.push_back(std::make_unique<DBusStandin>());
        DBusStandin& standin = *running.back();
        if (refuse) {
            // Every call then gets an error reply with this name and text, which the refusal test
            // expects to find in the combined message.
            standin.SetAnswer([](const QDBusMessage& message) {
                return message.createErrorReply(QStringLiteral("org.test.Error.Inhibited"),
                                                QStringLiteral("a program said no"));
            });
        }
        // EXPECT rather than ASSERT because the function returns a reference. A failed start is
        // recorded, and the test goes on.
        EXPECT_TRUE(standin.Start(bus.address(), desktop.service, desktop.path));
        return standin;
    }

    QDBusConnection Client() {
        return QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    }

    // The argument fields come before `app` so they are built first. QCoreApplication keeps
    // referring to argc and argv, so they must live as long as it does.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    PrivateBus bus;
    std::vector<std::unique_ptr<DBusStandin>> running;
    // Records each request it gets and answers with `result`, so tests can tell whether the
    // fallback was used.
    FakePower logind;
};

TEST_F(SessionManagerPowerTest, EachDesktopIsAskedItsOwnWayAndLogindIsNotNeeded) {
    struct Case {
        const Desktop* desktop;
        QStringList calls;  // log out, then restart
    };
    const Case cases[] = {
        {&kGnome, {"Logout /org/gnome/SessionManager 1", "Reboot /org/gnome/SessionManager"}},
        {&kKde, {"logout /Shutdown", "logoutAndReboot /Shutdown"}},
        {&kKdePrompt, {"promptLogout /LogoutPrompt", "promptReboot /LogoutPrompt"}},
        {&kXfce,
         {"Logout /org/xfce/SessionManager false true", "Restart /org/xfce/SessionManager true"}},
    };
    for (const Case& c : cases) {
        DBusStandin& standin = Run(*c.desktop);
        SessionManagerPower power(Client(), logind);
        EXPECT_TRUE(power.EndSession().ok);
        EXPECT_TRUE(power.Reboot().ok);
        // Each call is recorded as method, object path and arguments, so the expected strings pin
        // down which method each desktop gets and its exact arguments.
        EXPECT_EQ(standin.calls(), c.calls) << c.desktop->service.toStdString();
        running.clear();
    }
    EXPECT_TRUE(logind.requests.empty());
}

TEST_F(SessionManagerPowerTest, GnomeComesFirstAndARefusalFallsThroughToLogindWithEveryReason) {
    DBusStandin& xfce = Run(kXfce);
    // Xfce registers first, yet only GNOME is called: the choice follows a fixed preference, not
    // the order of appearance on the bus.
    DBusStandin& gnome = Run(kGnome);
    SessionManagerPower power(Client(), logind);
    EXPECT_TRUE(power.EndSession().ok);
    EXPECT_EQ(gnome.calls().size(), 1);
    EXPECT_TRUE(xfce.calls().isEmpty()) << "one session manager is enough";
    running.clear();

    Run(kGnome, /*refuse=*/true);
    logind.result = {false, "access denied"};
    const PowerResult refused = power.Reboot();
    EXPECT_FALSE(refused.ok);
    // On refusal the reasons are joined with "; ", each led by its source: the desktop's error
    // name and text, then logind's message.
    EXPECT_EQ(refused.message,
              "GNOME session manager: org.test.Error.Inhibited: a program said no; logind: access "
              "denied");
    // Logind is asked exactly once, and only after the session manager refused.
    EXPECT_EQ(logind.requests, std::vector<std::string>{"reboot"});
}

TEST_F(SessionManagerPowerTest, WithoutASessionManagerLogindEndsTheSession) {
    SessionManagerPower power(Client(), logind);
    logind.result = {false, "no logind"};
    // With no session manager on the bus, logind's failure comes back as it is, with no prefix.
    EXPECT_EQ(power.EndSession().message, "no logind") << "logind's own reason, nothing added";
    EXPECT_EQ(logind.requests, std::vector<std::string>{"end session"});

    FakePower unreachableLogind;
    // This connection never reaches a bus. The test expects Reboot to go straight to the fake
    // logind and to report success.
    SessionManagerPower unreachable(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("nowhere")),
        unreachableLogind);
    EXPECT_TRUE(unreachable.Reboot().ok);
    EXPECT_EQ(unreachableLogind.requests, std::vector<std::string>{"reboot"});
    // Drops the named connection so it does not outlive the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace marvend
