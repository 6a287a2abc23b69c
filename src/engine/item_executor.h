// SPDX-License-Identifier: MIT
#pragma once

#include "model/calendar_time.h"
#include "model/marvend_event.h"

namespace marvend {

/// Carries out one due item: launches its command line, shows its message or asks for a restart.
/// The due pass hands each due item here, in list order, and waits until it returns.
class ItemExecutor {
  public:
    virtual ~ItemExecutor() = default;
    /// `now` is the tick's time (the log line shows it); `printLog` says whether a launched
    /// command line is appended to the log. Failures are the executor's to report: the pass goes
    /// on with the next item whatever happens here.
    virtual void CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) = 0;
    /// What a pass noted but must not do inside itself, because it asks a person (a restart's
    /// end-of-session questions). The tick calls this once its passes are over; later ticks go on
    /// while the questions are open.
    virtual void RunPendingRequests() {}
    /// Carries out an item made up after its minute had passed without a pass; `due` is the minute
    /// it was due in. An executor that shows no lateness carries it out as on time at `due`.
    virtual void CarryOutLate(const MarvendEvent& item, CalendarTime due, bool printLog) {
        CarryOut(item, due, printLog);
    }
};

}  // namespace marvend
