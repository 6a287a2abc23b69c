// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "model/calendar_time.h"
#include "model/marvend_event_list.h"

namespace marvend {

/// One firing: the minute (seconds 0) in which an item is due, and the item's position in its
/// list.
struct Firing {
    CalendarTime minute = kInvalidTime;
    std::size_t index = 0;

    bool operator==(const Firing&) const = default;
};

/// The moment one year after `from`: the same local date and time in the next year, or the last
/// representable second when that lies past the 32-bit range.
CalendarTime OneYearAfter(CalendarTime from);

/// The first `count` firings of the list's items in the minutes from `from` (rounded down to its
/// minute) up to but not including `end`, in time order; items due in the same minute in list
/// order. An item fires in the minutes in which the due pass finds it due (IsDue): the same day
/// rule and minute test. A fixed time the clocks skip when they go forward fires in the first
/// minute after the gap; one the clock shows twice when they go back fires at its first moment
/// only, while a repeat window counts elapsed real time from its first start. Each item's firings
/// are worked out per day arithmetically, so the cost grows with the number of items and the
/// firings asked for, not with the minutes looked at.
std::vector<Firing> NextFirings(const MarvendEventList& list, CalendarTime from, CalendarTime end,
                                std::size_t count);

}  // namespace marvend
