// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QThread>

#include "platform/power_logind.h"
#include "support/announcing_server.h"

namespace marvend {
namespace {

/// A private message bus for one test, started from the system's session configuration; its
/// address is empty when dbus-daemon is missing or does not start.
class PrivateBus {
  public:
    QString address() const { return QString::fromStdString(server_.announcement()); }

  private:
    // --nofork keeps the daemon as a direct child process, and --print-address=3 makes it write
    // its address to file descriptor 3.
    AnnouncingServer server_{{"dbus-daemon", "--session", "--nofork", "--print-address=3"}};
};

/// Stands in for logind: answers the calls LogindPower makes and records them.
class Login1Standin : public QDBusVirtualObject {
  public:
    // Gives no introspection data; calls are answered without it.
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Each call is recorded as member, path and arguments separated by spaces, e.g. "Reboot
        // /org/freedesktop/login1 true".
        QString call = message.member() + " " + message.path();
        for (const QVariant& argument : message.arguments()) {
            call += " " + argument.toString();
        }
        // The lock is needed because this runs on serviceThread while the test reads calls from
        // its own thread.
        QMutexLocker lock(&mutex);
        calls << call;
        // Both session lookups always answer with session _31's path; any other call gets an
        // AccessDenied error when refuse is set, and an empty reply otherwise.
        if (message.member() == "GetSession" || message.member() == "GetSessionByPID") {
            connection.send(message.createReply(QVariant::fromValue(
                QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/session/_31")))));
        } else if (refuse) {
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                         QStringLiteral("not allowed")));
        } else {
            connection.send(message.createReply());
        }
        // True tells QtDBus the message has been handled.
        return true;
    }

    QMutex mutex;
    QStringList calls;
    bool refuse = false;
};

// A bus name of the test's own, so LogindPower reaches the Login1Standin and never the real
// logind.
const QString kService = QStringLiteral("org.marvend.test.login1");

class LogindPowerTest : public testing::Test {
  protected:
    void SetUp() override {
        if (bus.address().isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        // The stand-in answers on a thread of its own while the test blocks in its calls.
        serviceThread.start();
        // Moving the Login1Standin makes its incoming calls get handled on serviceThread.
        standin.moveToThread(&serviceThread);
        server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("standin"));
        ASSERT_TRUE(server.registerService(kService));
        bool registered = false;
        // Registration runs on serviceThread and blocks until done so that registered is set
        // before the check; SubPath lets the object also receive calls on paths below it, such as
        // the session path.
        QMetaObject::invokeMethod(
            &standin,
            [this, &registered] {
                registered = server.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"),
                                                          &standin, QDBusConnection::SubPath);
            },
            Qt::BlockingQueuedConnection);
        ASSERT_TRUE(registered);
    }
    void TearDown() override {
        // The object is unregistered and both connections are dropped before the thread that
        // serves it is stopped.
        server.unregisterObject(QStringLiteral("/org/freedesktop/login1"),
                                QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("standin"));
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        serviceThread.quit();
        serviceThread.wait();
    }

    // A named connection, dropped by that name in TearDown.
    QDBusConnection Client() {
        return QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    }

    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    PrivateBus bus;
    QThread serviceThread;
    Login1Standin standin;
    QDBusConnection server{QStringLiteral("none")};
};

TEST_F(LogindPowerTest, TerminatesItsOwnSessionAndRebootsInteractively) {
    // With XDG_SESSION_ID set to 31 the session is looked up by that id; without it, by this
    // process's pid; either way the returned path is then terminated.
    LogindPower power(Client(), kService);
    qputenv("XDG_SESSION_ID", "31");
    const PowerResult ended = power.EndSession();
    qunsetenv("XDG_SESSION_ID");
    EXPECT_TRUE(ended.ok) << ended.message;
    const PowerResult byPid = power.EndSession();
    EXPECT_TRUE(byPid.ok) << byPid.message;
    // Reboot is sent with true, as the expected call list shows.
    const PowerResult rebooted = power.Reboot();
    EXPECT_TRUE(rebooted.ok) << rebooted.message;

    QMutexLocker lock(&standin.mutex);
    const QStringList expected = {
        "GetSession /org/freedesktop/login1 31",
        "Terminate /org/freedesktop/login1/session/_31",
        "GetSessionByPID /org/freedesktop/login1 " + QString::number(::getpid()),
        "Terminate /org/freedesktop/login1/session/_31",
        "Reboot /org/freedesktop/login1 true",
    };
    EXPECT_EQ(standin.calls, expected);
}

TEST_F(LogindPowerTest, RefusalsComeBackWithTheReason) {
    standin.refuse = true;
    LogindPower power(Client(), kService);
    const PowerResult rebooted = power.Reboot();
    EXPECT_FALSE(rebooted.ok);
    // A refusal's message is the error name, ": " and the error text.
    EXPECT_EQ(rebooted.message, "org.freedesktop.DBus.Error.AccessDenied: not allowed");

    LogindPower unreachable(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("nowhere")),
        kService);
    // An unconnected bus gives a fixed message instead of calling out.
    EXPECT_EQ(unreachable.Reboot().message, "no connection to the system bus");
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace marvend
