// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "cli/cli_status.h"
#include "cli/schedule_access.h"

namespace marvend {

/// How often a change is tried on a file that other programs keep changing before it gives up.
inline constexpr int kChangeTries = 20;

/// A change of a schedule as read: returns kExitOk to have it written, or an exit status after
/// reporting why it was refused (nothing is written then).
using ScheduleChange = std::function<int(LoadedSchedule&)>;

/// Reads the file, applies `change` and writes the result back while holding the file's lock
/// (where the share keeps locks), replacing the file only while it is still the version read.
/// When another program changed it in between, the file is read again and the change applied to
/// the new version, at most kChangeTries times; then a clear error and exit status 1. So no
/// change another program made, and none reported as written, is lost.
int ChangeSchedule(const FileArgument& file, const ScheduleChange& change);

}  // namespace marvend
