// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <functional>

#include "support/announcing_server.h"

namespace marvend {

/// A private message bus for one test, started from the system's session configuration; its
/// address is empty when dbus-daemon is missing or does not start.
class PrivateBus {
  public:
    QString address() const { return QString::fromStdString(server_.announcement()); }

  private:
    AnnouncingServer server_{{"dbus-daemon", "--session", "--nofork", "--print-address=3"}};
};

/// A stand-in D-Bus service: every call under its path is recorded as one line ("Member /path
/// arg1 arg2 ...", arguments as text) and answered by `answer` (an empty reply when none is set).
/// It answers on a thread of its own, so a test may block in its calls.
class DBusStandin : public QDBusVirtualObject {
  public:
    /// Answers `message` (the reply to send back).
    using Answer = std::function<QDBusMessage(const QDBusMessage& message)>;

    DBusStandin() { thread_.start(); }
    ~DBusStandin() override { Stop(); }

    /// Registers `service` on the bus at `address` with every path under `path`. False when the
    /// name or the path cannot be had.
    bool Start(const QString& address, const QString& service, const QString& path) {
        path_ = path;
        connectionName_ = QStringLiteral("standin-") + service;
        connection_ = QDBusConnection::connectToBus(address, connectionName_);
        if (!connection_.isConnected() || !connection_.registerService(service)) {
            return false;
        }
        moveToThread(&thread_);
        bool registered = false;
        QMetaObject::invokeMethod(
            this,
            [this, &registered] {
                registered =
                    connection_.registerVirtualObject(path_, this, QDBusConnection::SubPath);
            },
            Qt::BlockingQueuedConnection);
        return registered;
    }

    void Stop() {
        if (!connectionName_.isEmpty()) {
            connection_.unregisterObject(path_, QDBusConnection::UnregisterTree);
            QDBusConnection::disconnectFromBus(connectionName_);
            connectionName_.clear();
        }
        thread_.quit();
        thread_.wait();
    }

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        QString call = message.member() + " " + message.path();
        for (const QVariant& argument : message.arguments()) {
            call += " " + argument.toString();
        }
        Answer answer;
        {
            QMutexLocker lock(&mutex_);
            calls_ << call;
            messages_ << message;
            answer = answer_;
        }
        connection.send(answer ? answer(message) : message.createReply());
        return true;
    }

    /// Sends `message` (a signal) from the service's connection.
    void Send(const QDBusMessage& message) { connection_.send(message); }

    void SetAnswer(Answer answer) {
        QMutexLocker lock(&mutex_);
        answer_ = std::move(answer);
    }
    QStringList calls() {
        QMutexLocker lock(&mutex_);
        return calls_;
    }
    QList<QDBusMessage> messages() {
        QMutexLocker lock(&mutex_);
        return messages_;
    }

  private:
    QThread thread_;
    QDBusConnection connection_{QStringLiteral("none")};
    QString connectionName_;
    QString path_;
    QMutex mutex_;
    QStringList calls_;
    QList<QDBusMessage> messages_;
    Answer answer_;
};

}  // namespace marvend
