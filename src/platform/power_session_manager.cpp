// SPDX-License-Identifier: MIT
#include "platform/power_session_manager.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariant>

#include <array>

namespace marvend {

namespace {

/// One desktop's way of logging out and of restarting: a method call with its arguments.
struct DesktopCall {
    const char* service;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList arguments;
};

/// A session manager and its two calls.
struct SessionManager {
    const char* name;  ///< for the reason of a failure
    DesktopCall logout;
    DesktopCall reboot;
};

/// The desktops in the order they are asked. Each call is the desktop's own Log Out or Restart
/// without its confirmation dialog (nobody may be at the screen), but with every program asked to
/// save; GNOME's restart shows its dialog, which restarts by itself after a minute.
std::array<SessionManager, 4> SessionManagers() {
    return {{
        {"GNOME session manager",
         {"org.gnome.SessionManager",
          "/org/gnome/SessionManager",
          "org.gnome.SessionManager",
          "Logout",
          {QVariant::fromValue(1u)}},  // 1: no confirmation, programs may still save
         {"org.gnome.SessionManager",
          "/org/gnome/SessionManager",
          "org.gnome.SessionManager",
          "Reboot",
          {}}},
        {"KDE session manager",
         {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logout", {}},
         {"org.kde.Shutdown", "/Shutdown", "org.kde.Shutdown", "logoutAndReboot", {}}},
        // Older Plasma has only the prompt, which also ends the session after its countdown.
        {"KDE logout prompt",
         {"org.kde.LogoutPrompt", "/LogoutPrompt", "org.kde.LogoutPrompt", "promptLogout", {}},
         {"org.kde.LogoutPrompt", "/LogoutPrompt", "org.kde.LogoutPrompt", "promptReboot", {}}},
        {"Xfce session manager",
         {"org.xfce.SessionManager",
          "/org/xfce/SessionManager",
          "org.xfce.Session.Manager",
          "Logout",
          {false, true}},  // no dialog, programs may save
         {"org.xfce.SessionManager",
          "/org/xfce/SessionManager",
          "org.xfce.Session.Manager",
          "Restart",
          {true}}},  // programs may save
    }};
}

/// How long a session manager may take to accept a request.
constexpr int kCallTimeoutMs = 10000;

}  // namespace

SessionManagerPower::SessionManagerPower(Power& fallback) : fallback_(fallback) {}

SessionManagerPower::SessionManagerPower(QDBusConnection bus, Power& fallback)
    : bus_(std::move(bus)), fallback_(fallback) {}

QDBusConnection& SessionManagerPower::Bus() {
    if (!bus_) {
        bus_ = QDBusConnection::sessionBus();
    }
    return *bus_;
}

PowerResult SessionManagerPower::EndSession() {
    return Ask(Request::EndSession);
}

PowerResult SessionManagerPower::Reboot() {
    return Ask(Request::Reboot);
}

PowerResult SessionManagerPower::Ask(Request request) {
    std::string refusals;
    if (Bus().isConnected() && Bus().interface() != nullptr) {
        for (const SessionManager& manager : SessionManagers()) {
            const DesktopCall& call =
                request == Request::EndSession ? manager.logout : manager.reboot;
            const QString service = QString::fromLatin1(call.service);
            if (!Bus().interface()->isServiceRegistered(service).value()) {
                continue;
            }
            QDBusMessage message = QDBusMessage::createMethodCall(
                service, QString::fromLatin1(call.path), QString::fromLatin1(call.interface),
                QString::fromLatin1(call.method));
            message.setArguments(call.arguments);
            const QDBusMessage reply = Bus().call(message, QDBus::Block, kCallTimeoutMs);
            if (reply.type() != QDBusMessage::ErrorMessage) {
                return {true, {}};
            }
            refusals += std::string(manager.name) + ": " + reply.errorName().toStdString() + ": " +
                        reply.errorMessage().toStdString() + "; ";
        }
    }
    PowerResult last = request == Request::EndSession ? fallback_.EndSession() : fallback_.Reboot();
    if (!last.ok && !refusals.empty()) {
        last.message = refusals + "logind: " + last.message;
    }
    return last;
}

}  // namespace marvend
