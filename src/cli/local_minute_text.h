// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/calendar_time.h"

namespace marvend {

/// `text` in double quotes, for messages. (Built by appending: gcc 12 at -O3 warns falsely about
/// overlapping copies in `"\"" + std::string(text)`.)
std::string Quoted(std::string_view text);

/// The moment of a local minute written "YYYY-MM-DD HH:MM" (digits exactly so, a real calendar
/// date, a time from 00:00 to 23:59). None, with `message` set, for any other text, a minute that
/// the local zone skips, or a moment outside the range of schedule times.
std::optional<CalendarTime> ParseLocalMinute(std::string_view text, std::string& message);

/// A moment's local minute as "YYYY-MM-DD HH:MM"; empty when it has no local breakdown.
std::string FormatLocalMinute(CalendarTime time);

/// A moment as ISO 8601 local time, "YYYY-MM-DDTHH:MM:SS"; empty when it has no local breakdown.
std::string FormatIsoLocal(CalendarTime time);

}  // namespace marvend
