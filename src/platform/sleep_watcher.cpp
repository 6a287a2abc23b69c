// SPDX-License-Identifier: MIT
#include "platform/sleep_watcher.h"

namespace marvend {
namespace {

const QString kLogindService = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManagerInterface = QStringLiteral("org.freedesktop.login1.Manager");

}  // namespace

SleepWatcher::SleepWatcher(QObject* parent)
    : SleepWatcher(QDBusConnection::systemBus(), kLogindService, parent) {}

SleepWatcher::SleepWatcher(QDBusConnection bus, const QString& service, QObject* parent)
    : QObject(parent) {
    // Without a connection, active_ stays false and woke is never sent.
    if (!bus.isConnected()) {
        return;
    }
    // QtDBus connects only string-based slots to bus signals.
    active_ = bus.connect(service, kManagerPath, kManagerInterface,
                          QStringLiteral("PrepareForSleep"), this, SLOT(OnPrepareForSleep(bool)));
}

// logind sends PrepareForSleep with true before sleeping and false after resuming. Only the resume
// sends woke.
void SleepWatcher::OnPrepareForSleep(bool starting) {
    if (!starting) {
        emit woke();
    }
}

}  // namespace marvend
