// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/marvend_event.h"

namespace marvend {

/// What `add` was given, in the terms of the Edit Schedule Item dialog's fields.
struct AddArguments {
    std::string date;                  ///< the date field, as typed
    std::string time;                  ///< the start time field
    std::optional<std::string> every;  ///< the repeat interval field; set = "Repeat every" checked
    std::string until;                 ///< the end time field, read only when repeating
    std::uint16_t repeatMode = static_cast<std::uint16_t>(RepeatMode::OneDayOnly);
    std::uint8_t weekdays = 0;
    std::uint16_t action = static_cast<std::uint16_t>(ActionKind::CommandLine);
    std::string text;                       ///< command line or message; empty for the others
    std::optional<std::string> workingDir;  ///< set = "Specify Working Directory" checked
    std::uint16_t showCommand = kShowNormal;
};

/// The weekday bits of day names such as "Mon,Tue,Fri" (Sun to Sat, any letter case, separated
/// by commas). None, with `message` set, for a name that is no day.
std::optional<std::uint8_t> ParseWeekdayNames(std::string_view names, std::string& message);

/// Checks the entries in the dialog's order with its messages ("Invalid Date", "Invalid Time",
/// "Invalid End Time", "End Time is before Start Time", "Invalid repeat interval") and builds the
/// new item as its OK does (identifier -1). False, with the first failing check's message, when an
/// entry is refused.
bool BuildItem(const AddArguments& entries, std::unique_ptr<MarvendEvent>& item,
               std::string& message);

}  // namespace marvend
