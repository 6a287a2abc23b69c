#pragma once

#include <string>

#include "cli/schedule_access.h"

namespace marvend {

/// The schedule as one JSON object: header, version, kind, password_set and the items in file
/// order with their stored values (times as second counts, texts as UTF-8).
std::string ScheduleAsJson(const LoadedSchedule& schedule);

}  // namespace marvend
