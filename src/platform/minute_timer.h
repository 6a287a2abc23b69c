// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace marvend {

/// Wakes the event loop for the clock tick, and only when there is something to tick for.
///
/// At the minute: a timerfd on CLOCK_REALTIME armed for the start of the next local minute with
/// an absolute deadline (the kernel arms it without slack) and TFD_TIMER_CANCEL_ON_SET, so the same
/// descriptor also tells when the wall clock was set (by hand, by NTP stepping it, after a
/// suspend). Each expiry or clock change re-arms for the next minute from the clock as it now is
/// and then ticks. Nothing else can begin a minute, so an idle program wakes once a minute.
///
/// Relative: a timer that counts the period (TimeUpdateInterval) or, when sooner, the time to the
/// next minute. For clocks the kernel's timers do not follow: under libfaketime the program reads a
/// made-up clock while an absolute deadline would be kept against the real one. Also the fallback
/// where the kernel offers no such timerfd. A set clock is then seen at the next tick.
class MinuteTimer final : public QObject {
    Q_OBJECT
  public:
    enum class Mode { AtTheMinute, Relative };

    /// `now` reads the wall clock in milliseconds since 1970 (tests fix it); null: CLOCK_REALTIME.
    explicit MinuteTimer(std::function<std::int64_t()> now = nullptr, QObject* parent = nullptr);
    ~MinuteTimer() override;

    /// Relative where the program's clock is faked (libfaketime named in FAKETIME or LD_PRELOAD,
    /// `environment` reading a variable, null when unset); at the minute otherwise.
    static Mode ModeFor(const std::function<const char*(const char*)>& environment);

    /// Starts waking in `mode` (falling back to Relative when the timerfd cannot be had), with
    /// `periodSeconds` as the relative timer's longest wait.
    void Start(Mode mode, int periodSeconds);
    void Stop();

    bool isActive() const { return active_; }
    /// The mode the timer really runs in.
    Mode mode() const { return mode_; }
    /// At the minute: the deadline armed, in milliseconds since 1970.
    std::optional<std::int64_t> deadline() const { return deadline_; }

    /// Handles what one read of the timerfd gave: `got` bytes, or -1 with `error`. An expiry or a
    /// clock change (ECANCELED) re-arms from the clock now and ticks; EAGAIN is a spurious wake.
    void HandleRead(ssize_t got, int error);

  signals:
    void tick();

  private:
    bool ArmForNextMinute();
    void StartRelative();
    void OnReadable();
    void OnRelativeTimeout();

    std::function<std::int64_t()> now_;
    Mode mode_ = Mode::AtTheMinute;
    int periodSeconds_ = 5;
    bool active_ = false;
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::optional<std::int64_t> deadline_;
    QTimer relative_;
};

}  // namespace marvend
