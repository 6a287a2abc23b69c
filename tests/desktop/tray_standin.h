// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusVariant>
#include <atomic>
#include <memory>

#include "support/dbus_standin.h"

namespace marvend::testing_desktop {

/// A tray as desktops offer it over D-Bus: a StatusNotifierWatcher with a host registered, on a
/// private session bus. Qt's tray icon asks it whether there is a tray and registers its item
/// with it.
class TrayStandin {
  public:
    /// The private bus; the session bus address to give the program before its first D-Bus use.
    QString address() const { return bus_.address(); }

    /// Runs the watcher on the bus (needs the application object), anew after Stop. False when
    /// it cannot.
    bool Start() {
        watcher_ = std::make_unique<DBusStandin>();
        watcher_->SetAnswer([this](const QDBusMessage& message) {
            if (message.member() == QStringLiteral("Introspect")) {
                return message.createReply(QString::fromLatin1(kIntrospection));
            }
            if (message.member() == QStringLiteral("Get")) {
                return message.createReply(QVariant::fromValue(QDBusVariant(hostRuns_.load())));
            }
            return message.createReply();
        });
        return !address().isEmpty() &&
               watcher_->Start(address(), QStringLiteral("org.kde.StatusNotifierWatcher"),
                               QStringLiteral("/StatusNotifierWatcher"));
    }

    /// The calls the watcher answered ("RegisterStatusNotifierItem /StatusNotifierWatcher ...").
    /// Since the last Start.
    QStringList calls() { return watcher_ != nullptr ? watcher_->calls() : QStringList(); }

    /// The watcher leaves the bus, as when the desktop's panel stops.
    void Stop() { watcher_.reset(); }

    /// The host that draws the items stops or starts again while the watcher stays, and the
    /// watcher says so.
    void SetHostRuns(bool runs) {
        hostRuns_ = runs;
        watcher_->Send(
            QDBusMessage::createSignal(QStringLiteral("/StatusNotifierWatcher"),
                                       QStringLiteral("org.kde.StatusNotifierWatcher"),
                                       runs ? QStringLiteral("StatusNotifierHostRegistered")
                                            : QStringLiteral("StatusNotifierHostUnregistered")));
    }

  private:
    static constexpr const char* kIntrospection =
        "<node><interface name=\"org.kde.StatusNotifierWatcher\">"
        "<method name=\"RegisterStatusNotifierItem\"><arg type=\"s\" direction=\"in\"/></method>"
        "<method name=\"RegisterStatusNotifierHost\"><arg type=\"s\" direction=\"in\"/></method>"
        "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
        "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
        "</interface></node>";

    PrivateBus bus_;
    std::unique_ptr<DBusStandin> watcher_;
    std::atomic<bool> hostRuns_{true};
};

/// The stand-in tray of this test process; null in a session without one.
inline TrayStandin*& CurrentTrayStandin() {
    static TrayStandin* tray = nullptr;
    return tray;
}

}  // namespace marvend::testing_desktop
