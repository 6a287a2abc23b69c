// SPDX-License-Identifier: MIT
#include "platform/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace marvend {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
/// How long a notification stays: the server's own choice.
constexpr int kServerDefaultTimeout = -1;
constexpr unsigned char kUrgencyNormal = 1;

}  // namespace

DesktopNotifier::DesktopNotifier(QObject* parent)
    : QObject(parent), service_(QStringLiteral("org.freedesktop.Notifications")) {}

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QString service, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), service_(std::move(service)) {}

QDBusConnection& DesktopNotifier::Bus() {
    if (!bus_) {
        bus_ = QDBusConnection::sessionBus();
    }
    return *bus_;
}

void DesktopNotifier::Notify(const QString& summary, const QString& body, const QString& appId) {
    if (!Bus().isConnected()) {
        return;
    }
    const Pending notification{summary, body, appId};
    if (markup_) {
        Send(notification);
        return;
    }
    waiting_.push_back(notification);
    AskCapabilities();
}

void DesktopNotifier::AskCapabilities() {
    if (asking_) {
        return;
    }
    asking_ = true;
    const QDBusMessage ask = QDBusMessage::createMethodCall(service_, kPath, kInterface,
                                                            QStringLiteral("GetCapabilities"));
    auto* watcher = new QDBusPendingCallWatcher(Bus().asyncCall(ask), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                asking_ = false;
                const QDBusPendingReply<QStringList> reply = *finished;
                if (reply.isValid()) {
                    markup_ = reply.value().contains(QStringLiteral("body-markup"));
                }
                // Without an answer the text goes as it is (to no one, when there is no service),
                // and the next notification asks again: a notification daemon may start later in
                // the session.
                std::vector<Pending> waiting;
                waiting.swap(waiting_);
                for (const Pending& notification : waiting) {
                    Send(notification);
                }
            });
}

void DesktopNotifier::Send(const Pending& notification) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service_, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kUrgencyNormal));
    if (!notification.appId.isEmpty()) {
        hints.insert(QStringLiteral("desktop-entry"), notification.appId);
    }
    const QString body =
        markup_.value_or(false) ? notification.body.toHtmlEscaped() : notification.body;
    call << notification.summary  // app_name
         << 0u                    // replaces_id: every notification is a new one
         << notification.appId << notification.summary << body << QStringList() << hints
         << kServerDefaultTimeout;
    // Fire and forget: a failed notification has nowhere better to go.
    Bus().send(call);
}

}  // namespace marvend
