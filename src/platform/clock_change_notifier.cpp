// SPDX-License-Identifier: MIT
#include "platform/clock_change_notifier.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include <QSocketNotifier>

namespace marvend {

ClockChangeNotifier::ClockChangeNotifier(QObject* parent) : QObject(parent) {
    fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    if (!Arm()) {
        close(fd_);
        fd_ = -1;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ClockChangeNotifier::OnReadable);
}

ClockChangeNotifier::~ClockChangeNotifier() {
    delete notifier_;
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool ClockChangeNotifier::Arm() {
    // An absolute expiry that is never reached: only a jump of the clock wakes the descriptor.
    itimerspec farAlarm{};
    farAlarm.it_value.tv_sec = time(nullptr) + 100L * 365 * 24 * 3600;
    return timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &farAlarm, nullptr) ==
           0;
}

void ClockChangeNotifier::OnReadable() {
    std::uint64_t expirations = 0;
    const ssize_t got = read(fd_, &expirations, sizeof expirations);
    if (got < 0 && errno == EAGAIN) {
        return;
    }
    // ECANCELED is the clock change; an expiry (a hundred years on) is treated the same way.
    Arm();
    emit clockChanged();
}

}  // namespace marvend
