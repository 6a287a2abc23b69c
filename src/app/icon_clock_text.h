// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "model/calendar_time.h"

namespace marvend {

/// The icon clock's time: "%I:%M" on the 12-hour clock, "%H:%M" on the 24-hour clock, a leading
/// "0" removed in both, no AM/PM mark (00:05 shows 12:05 or 0:05). Empty when the time has no
/// local breakdown.
std::string IconClockText(CalendarTime lastTick, bool use24Hour);

/// The style the font dialog starts on: "Bold Italic", "Italic", "Bold" or "Regular". Only a weight
/// of exactly 700 counts as bold.
std::string IconFontStyleName(bool italic, int weight);

}  // namespace marvend
