// SPDX-License-Identifier: MIT
#include "platform/minute_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

#include "app/clock_tick.h"

namespace marvend {

namespace {

// Returns wall-clock milliseconds since 1970: whole seconds times 1000, plus nanoseconds cut down
// to milliseconds, so 12 s and 999,999,999 ns gives 12999. The constructor uses it when no `now`
// function is given.
std::int64_t RealTimeMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

// A null `now` falls back to the real clock. The relative timer is single-shot because each
// timeout works out its own next wait and starts it again.
MinuteTimer::MinuteTimer(std::function<std::int64_t()> now, QObject* parent)
    : QObject(parent), now_(now ? std::move(now) : RealTimeMilliseconds) {
    relative_.setSingleShot(true);
    // A coarse timer may fire up to 5% late, which at the minute's wake-up is seconds.
    relative_.setTimerType(Qt::PreciseTimer);
    connect(&relative_, &QTimer::timeout, this, &MinuteTimer::OnRelativeTimeout);
}

MinuteTimer::~MinuteTimer() {
    Stop();
}

// A non-empty FAKETIME, or an LD_PRELOAD that contains "faketime" anywhere, chooses Relative. An
// empty FAKETIME counts as unset.
MinuteTimer::Mode MinuteTimer::ModeFor(const std::function<const char*(const char*)>& environment) {
    const char* faked = environment("FAKETIME");
    const char* preload = environment("LD_PRELOAD");
    if ((faked != nullptr && *faked != '\0') ||
        (preload != nullptr &&
         std::string_view(preload).find("faketime") != std::string_view::npos)) {
        return Mode::Relative;
    }
    return Mode::AtTheMinute;
}

void MinuteTimer::Start(Mode mode, int periodSeconds) {
    // Stopping first means a second Start closes the earlier descriptor and notifier rather than
    // keeping them open.
    Stop();
    periodSeconds_ = periodSeconds;
    active_ = true;
    if (mode == Mode::AtTheMinute) {
        fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        // If the descriptor cannot be made or armed, control falls through to Relative.
        // StartRelative then closes any descriptor that was opened.
        if (fd_ >= 0 && ArmForNextMinute()) {
            mode_ = Mode::AtTheMinute;
            notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &MinuteTimer::OnReadable);
            return;
        }
    }
    StartRelative();
}

void MinuteTimer::Stop() {
    active_ = false;
    relative_.stop();
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    deadline_.reset();
}

bool MinuteTimer::ArmForNextMinute() {
    // The absolute deadline is split into itimerspec seconds and nanoseconds, so 61500 ms becomes
    // 61 s and 500,000,000 ns. The interval is left at zero, so the timer expires once and
    // HandleRead arms it again.
    const std::int64_t deadline = NextMinuteStartMilliseconds(now_());
    itimerspec alarm{};
    alarm.it_value.tv_sec = static_cast<time_t>(deadline / 1000);
    alarm.it_value.tv_nsec = static_cast<long>(deadline % 1000) * 1'000'000;
    if (timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &alarm, nullptr) != 0) {
        return false;
    }
    // The deadline is recorded only after the kernel has accepted it.
    deadline_ = deadline;
    return true;
}

// This tears down the timerfd side but leaves active_ unchanged, so both Start and HandleRead can
// call it in the middle of a run.
void MinuteTimer::StartRelative() {
    delete notifier_;
    notifier_ = nullptr;
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    deadline_.reset();
    mode_ = Mode::Relative;
    relative_.start(NextWakeMilliseconds(now_(), periodSeconds_));
}

void MinuteTimer::OnReadable() {
    std::uint64_t expirations = 0;
    // The 8-byte expiry count itself is not used; only whether the read succeeded, and why it
    // failed, matters.
    const ssize_t got = read(fd_, &expirations, sizeof expirations);
    HandleRead(got, got < 0 ? errno : 0);
}

void MinuteTimer::HandleRead(ssize_t got, int error) {
    // After Stop, active_ is false, so a read that was already queued does nothing.
    if (!active_ || (got < 0 && (error == EAGAIN || error == EINTR))) {
        return;
    }
    // An expiry, or ECANCELED: the clock was set and the old deadline means nothing any more.
    // Re-armed before the tick, which may sit in a question while later minutes go on ticking.
    if (fd_ < 0 || !ArmForNextMinute()) {
        StartRelative();  // never left without a wake-up
    }
    emit tick();
}

void MinuteTimer::OnRelativeTimeout() {
    // Each wake works out the wait again from the current clock, so drift or a set clock is
    // corrected here.
    relative_.start(NextWakeMilliseconds(now_(), periodSeconds_));
    emit tick();
}

}  // namespace marvend
