// SPDX-License-Identifier: MIT
#pragma once

#include "model/calendar_time.h"

namespace marvend {

/// Where the program reads the current time; tests replace it.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual CalendarTime Now() const = 0;
};

/// The computer's own clock.
class SystemClock final : public Clock {
  public:
    CalendarTime Now() const override { return marvend::Now(); }
};

}  // namespace marvend
