// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "model/calendar_time.h"

namespace marvend {

/// The main window's title while it is not minimised, or while the date is not shown.
inline constexpr std::string_view kMainTitle = "Marvend";
/// The minimised window's caption begins with this, followed by the date.
inline constexpr std::string_view kMinimisedTitlePrefix = "Marvend - ";

/// The title for the window's state: "Marvend - " and the two-digit month and day of `lastTick`
/// ("07/04") when `displayDate` is set and the window is minimised; "Marvend" otherwise.
///
/// With `clockInTitle` the taskbar entry stands in for the icon clock, whose minimised state the
/// desktop may not report: the title always carries the icon clock's time after "Marvend - ",
/// preceded by the date when `displayDate` is set ("Marvend - 07/04 9:30", "Marvend - 9:30").
std::string WindowTitle(bool displayDate, bool minimised, CalendarTime lastTick,
                        bool clockInTitle = false, bool use24Hour = false);

}  // namespace marvend
