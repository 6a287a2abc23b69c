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
std::string WindowTitle(bool displayDate, bool minimised, CalendarTime lastTick);

}  // namespace marvend
