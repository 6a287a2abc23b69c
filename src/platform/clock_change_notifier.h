// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSocketNotifier;

namespace marvend {

/// Tells when the system's wall clock was set (by hand, by NTP stepping it, after a suspend):
/// a timerfd armed far in the future with TFD_TIMER_CANCEL_ON_SET becomes readable, with the
/// read failing with ECANCELED, whenever CLOCK_REALTIME jumps. The event loop watches it.
class ClockChangeNotifier final : public QObject {
    Q_OBJECT
  public:
    explicit ClockChangeNotifier(QObject* parent = nullptr);
    ~ClockChangeNotifier() override;

    /// False when the kernel offers no such timer; the program then notices a changed clock only
    /// at its next tick.
    bool isActive() const { return fd_ >= 0; }

  signals:
    void clockChanged();

  private:
    bool Arm();
    void OnReadable();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace marvend
