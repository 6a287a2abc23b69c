// SPDX-License-Identifier: MIT
#include "platform/power_logind.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariant>

namespace marvend {

namespace {

const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSessionInterface = QStringLiteral("org.freedesktop.login1.Session");

// Any reply that is not an error counts as success. An error becomes its D-Bus error name and
// message, joined by ": ".
PowerResult FromReply(const QDBusMessage& reply) {
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return {false,
                (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString()};
    }
    return {true, {}};
}

}  // namespace

// bus_ stays empty here, so the system bus is not touched until Bus() is first called.
LogindPower::LogindPower() : service_(QStringLiteral("org.freedesktop.login1")) {}

LogindPower::LogindPower(QDBusConnection bus, QString service)
    : bus_(std::move(bus)), service_(std::move(service)) {}

// The connection is fetched once and kept. Every caller checks isConnected itself before making a
// call.
QDBusConnection& LogindPower::Bus() {
    if (!bus_) {
        bus_ = QDBusConnection::systemBus();
    }
    return *bus_;
}

PowerResult LogindPower::EndSession() {
    if (!Bus().isConnected()) {
        return {false, "no connection to the system bus"};
    }
    QDBusMessage find;
    // A non-empty XDG_SESSION_ID is looked up by id. Otherwise logind is asked for the session
    // that this process ID belongs to.
    const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
    if (!sessionId.isEmpty()) {
        find = QDBusMessage::createMethodCall(service_, kManagerPath, kManagerInterface,
                                              QStringLiteral("GetSession"));
        find << QString::fromLocal8Bit(sessionId);
    } else {
        find = QDBusMessage::createMethodCall(service_, kManagerPath, kManagerInterface,
                                              QStringLiteral("GetSessionByPID"));
        find << static_cast<quint32>(::getpid());
    }
    // The reply is invalid when logind answers with an error or with something other than an
    // object path.
    const QDBusReply<QDBusObjectPath> session = Bus().call(find);
    if (!session.isValid()) {
        return {false, ("finding the session: " + session.error().name() + ": " +
                        session.error().message())
                           .toStdString()};
    }
    // Terminate goes to the session object path that logind returned, on the Session interface
    // rather than the Manager.
    const QDBusMessage terminate = QDBusMessage::createMethodCall(
        service_, session.value().path(), kSessionInterface, QStringLiteral("Terminate"));
    return FromReply(Bus().call(terminate));
}

PowerResult LogindPower::Reboot() {
    if (!Bus().isConnected()) {
        return {false, "no connection to the system bus"};
    }
    QDBusMessage reboot = QDBusMessage::createMethodCall(service_, kManagerPath, kManagerInterface,
                                                         QStringLiteral("Reboot"));
    reboot << true;  // interactive
    return FromReply(Bus().call(reboot));
}

// logind_ is declared before sessionManagers_ and overridden_, so it is built first. The
// references those two members take therefore point at constructed objects.
SystemPower::SystemPower(Launcher& launcher, std::string restartCommand, std::string rebootCommand)
    : sessionManagers_(logind_),
      overridden_(launcher, sessionManagers_, std::move(restartCommand), std::move(rebootCommand)) {
}

}  // namespace marvend
