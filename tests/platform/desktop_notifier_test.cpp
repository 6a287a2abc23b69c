// SPDX-License-Identifier: MIT
#include "platform/desktop_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDeadlineTimer>
#include <QThread>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "support/dbus_standin.h"

namespace marvend {
namespace {

// A bus name of the test's own, so the notifier talks to the DBusStandin rather than any real
// notification server.
const QString kService = QStringLiteral("org.marvend.test.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

/// Runs the event loop until `done` or two seconds have passed.
template <typename Done>
bool SpinUntil(Done done) {
    // Polls in 20 ms slices so that D-Bus replies are delivered on this thread; it returns
    // done()'s final value so callers can assert on it.
    QDeadlineTimer deadline(2000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return done();
}

class DesktopNotifierTest : public testing::Test {
  protected:
    void SetUp() override {
        if (bus.address().isEmpty()) {
            GTEST_SKIP() << "no dbus-daemon";
        }
        // A named connection, so TearDown can drop it by that name.
        client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("client"));
    }
    void TearDown() override {
        // The DBusStandin goes before the client connection is dropped.
        standin.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    }

    /// The stand-in answers GetCapabilities with `capabilities` (none: an error) and Notify with
    /// an id.
    void StartService(std::optional<QStringList> capabilities) {
        // A fresh DBusStandin on each call; the test that loops over cases resets it at the end of
        // each case so that the next call registers the service anew.
        standin = std::make_unique<DBusStandin>();
        // GetCapabilities gets the given list or a NotSupported error; any other call, Notify
        // among them, gets the id 7.
        standin->SetAnswer([capabilities](const QDBusMessage& message) {
            if (message.member() == QStringLiteral("GetCapabilities")) {
                if (!capabilities) {
                    return message.createErrorReply(QDBusError::NotSupported, QStringLiteral("no"));
                }
                return message.createReply(QVariant(*capabilities));
            }
            return message.createReply(QVariant::fromValue(7u));
        });
        ASSERT_TRUE(standin->Start(bus.address(), kService, kPath));
    }

    // Keeps only the recorded Notify calls, in the order they came.
    QList<QDBusMessage> Notifications() {
        QList<QDBusMessage> found;
        for (const QDBusMessage& message : standin->messages()) {
            if (message.member() == QStringLiteral("Notify")) {
                found << message;
            }
        }
        return found;
    }

    // Members are built in this order and destroyed in reverse, so the application object outlives
    // the bus and the connections.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QCoreApplication app{argc, argv};
    PrivateBus bus;
    std::unique_ptr<DBusStandin> standin;
    // Starts as an unconnected handle named "none" and is replaced in SetUp.
    QDBusConnection client{QStringLiteral("none")};
};

TEST_F(DesktopNotifierTest, SendsSummaryBodyIconAndNormalUrgencyWithTheTextShownAsTyped) {
    struct Case {
        std::optional<QStringList> capabilities;
        QString body;
    };
    // When "body-markup" is offered, the body is escaped (& becomes &amp;, < and > become &lt; and
    // &gt;) so it shows as typed; with only "body", or when the capabilities query fails, it is
    // sent unchanged.
    const Case cases[] = {
        {QStringList{QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("Lunch &amp; &lt;b&gt;more&lt;/b&gt;")},
        {QStringList{QStringLiteral("body")}, QStringLiteral("Lunch & <b>more</b>")},
        {std::nullopt, QStringLiteral("Lunch & <b>more</b>")},
    };
    for (const Case& c : cases) {
        StartService(c.capabilities);
        DesktopNotifier notifier(client, kService);
        // Two notifications are sent back to back, so the second may arrive while the capabilities
        // answer is still pending; both must still reach the service.
        notifier.Notify(QStringLiteral("Marvend"), QStringLiteral("Lunch & <b>more</b>"),
                        QStringLiteral("io.github.marvend.Marvend"));
        notifier.Notify(QStringLiteral("Marvend"), QStringLiteral("second"),
                        QStringLiteral("marvend"));
        ASSERT_TRUE(SpinUntil([this] { return Notifications().size() == 2; }));

        // Notify's arguments are application name, id to replace, icon, summary, body, actions,
        // hints and timeout; summary and application name are both "Marvend" here.
        const QList<QVariant> arguments = Notifications().front().arguments();
        ASSERT_EQ(arguments.size(), 8);
        EXPECT_EQ(arguments[0].toString(), QStringLiteral("Marvend"));  // application
        EXPECT_EQ(arguments[1].toUInt(), 0u);                           // a new notification
        EXPECT_EQ(arguments[2].toString(), QStringLiteral("io.github.marvend.Marvend"));  // icon
        EXPECT_EQ(arguments[3].toString(), QStringLiteral("Marvend"));                    // summary
        EXPECT_EQ(arguments[4].toString(), c.body);
        EXPECT_EQ(arguments[7].toInt(), -1);  // the server's own timeout
        QVariantMap hints;
        // Hints arrive as a marshalled map and must be read out of the QDBusArgument before
        // lookup.
        arguments[6].value<QDBusArgument>() >> hints;
        // Urgency 1 is normal; desktop-entry repeats the icon name given to Notify.
        EXPECT_EQ(hints.value(QStringLiteral("urgency")).toInt(), 1);
        EXPECT_EQ(hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("io.github.marvend.Marvend"));
        EXPECT_EQ(Notifications().back().arguments()[4].toString(), QStringLiteral("second"));
        EXPECT_EQ(standin->calls().count(QStringLiteral("GetCapabilities ") + kPath), 1)
            << "the capabilities are asked once while the answer is awaited";
        standin.reset();
    }
}

TEST_F(DesktopNotifierTest, WithoutAServiceNothingHappensUntilOneAppears) {
    DesktopNotifier notifier(client, kService);
    // With no service on the bus this notification is lost: the loop below only lets the failed
    // query's reply come back.
    notifier.Notify(QStringLiteral("Marvend"), QStringLiteral("lost"), QStringLiteral("marvend"));
    // The failed question comes back; nothing else is to be seen.
    for (int i = 0; i < 10; ++i) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
    }
    StartService(QStringList{QStringLiteral("body")});
    // Once a service exists, a new Notify reaches it, so the earlier failure leaves the notifier
    // usable; only "found" is delivered, not the lost one.
    notifier.Notify(QStringLiteral("Marvend"), QStringLiteral("found"), QStringLiteral("marvend"));
    ASSERT_TRUE(SpinUntil([this] { return Notifications().size() == 1; }));
    EXPECT_EQ(Notifications().front().arguments()[4].toString(), QStringLiteral("found"));

    // A connection to a bus path that does not exist; Notify on it is only required to return.
    DesktopNotifier unconnected(
        QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                      QStringLiteral("nowhere")),
        kService);
    unconnected.Notify(QStringLiteral("Marvend"), QStringLiteral("x"), QStringLiteral("marvend"));
    QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
}

}  // namespace
}  // namespace marvend
