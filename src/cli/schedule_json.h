// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "cli/schedule_access.h"
#include "model/calendar_time.h"

namespace marvend {

/// The number in `dump`'s "format" field; it grows when a field changes meaning or goes away
/// (added fields keep it).
inline constexpr int kDumpFormat = 1;

/// The schedule as one JSON object: format, header, version, kind, password_set and the items in
/// file order with their stored values (times as second counts, texts as UTF-8) and, beside them,
/// readable forms: repeat_mode_name, action_name, show_command_name, weekday_names and the local
/// times start_local and until_local (ISO 8601; null where a value has no such form).
std::string ScheduleAsJson(const LoadedSchedule& schedule);

/// `info` as one JSON object: header, version, kind, password_set, items (the count).
std::string InfoAsJson(const LoadedSchedule& schedule);

/// One list box line: the item's identifier and the line's text (stored bytes).
struct ListedLine {
    int id = 0;
    std::string text;
};
/// `list` as a JSON array: per line its id, the whole line and its columns date, time, repeat and
/// event.
std::string ListAsJson(const std::vector<ListedLine>& lines);

/// One firing of `next`.
struct ListedFiring {
    CalendarTime minute = kInvalidTime;
    int id = 0;
    std::string event;  ///< the event column of the item's display line (stored bytes)
};
/// `next` as a JSON array: per firing its local minute (ISO 8601), the moment in seconds, the id
/// and the event column.
std::string FiringsAsJson(const std::vector<ListedFiring>& firings);

}  // namespace marvend
