// SPDX-License-Identifier: MIT
#pragma once

#include "model/calendar_time.h"
#include "model/clock.h"

namespace marvend {

/// A clock the test sets by hand. Starts at 1993-07-04 10:00:30 local time (TZ=PST8PDT in tests).
class FakeClock final : public Clock {
  public:
    FakeClock() : now_(FromLocal(1993, 7, 4, 10, 0, 30)) {}
    explicit FakeClock(CalendarTime now) : now_(now) {}

    CalendarTime Now() const override { return now_; }

    void Set(CalendarTime now) { now_ = now; }
    void SetLocal(int year, int month, int day, int hour, int minute, int second) {
        now_ = FromLocal(year, month, day, hour, minute, second);
    }
    void Advance(TimeSpan seconds) { now_ = AddSpan(now_, seconds); }

  private:
    CalendarTime now_;
};

}  // namespace marvend
