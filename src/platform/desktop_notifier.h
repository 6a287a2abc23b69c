// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace marvend {

/// Sends desktop notifications to org.freedesktop.Notifications on the session bus. Never blocks
/// and never reports anything: without a notification service a notification is simply not seen.
class DesktopNotifier final : public QObject {
  public:
    /// The session bus's notification service, connected at the first notification.
    explicit DesktopNotifier(QObject* parent = nullptr);
    /// A given bus and service name, so that tests can point it at a stand-in service.
    DesktopNotifier(QDBusConnection bus, QString service, QObject* parent = nullptr);

    /// Sends `body` under `summary` with normal urgency. `appId` is the installed application's id,
    /// which names both its icon and its desktop entry (by which the desktop groups notifications).
    void Notify(const QString& summary, const QString& body, const QString& appId);

  private:
    struct Pending {
        QString summary;
        QString body;
        QString appId;
    };

    QDBusConnection& Bus();
    void AskCapabilities();
    void Send(const Pending& notification);

    std::optional<QDBusConnection> bus_;
    QString service_;
    /// Whether the service reads the body as markup; unknown until its capabilities are in, and
    /// notifications wait for them so that a text with "&" or "<" shows as typed.
    std::optional<bool> markup_;
    bool asking_ = false;
    std::vector<Pending> waiting_;
};

}  // namespace marvend
