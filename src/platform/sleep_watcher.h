// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace marvend {

/// Tells when the computer woke from sleep: systemd-logind's PrepareForSleep signal with false,
/// sent once the system has resumed. Without logind (or without a system bus) it stays silent,
/// and the clock-change notice and the next tick are left to notice the wake.
class SleepWatcher final : public QObject {
    Q_OBJECT
  public:
    /// logind on the system bus.
    explicit SleepWatcher(QObject* parent = nullptr);
    /// A given bus and service name, so that tests can send the signal from a stand-in.
    SleepWatcher(QDBusConnection bus, const QString& service, QObject* parent = nullptr);

    /// Whether the signal is subscribed to.
    bool isActive() const { return active_; }

  signals:
    void woke();

  private slots:
    void OnPrepareForSleep(bool starting);

  private:
    bool active_ = false;
};

}  // namespace marvend
