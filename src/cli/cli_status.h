// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "storage/schedule_file.h"

namespace marvend {

/// Exit statuses of marvend-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1;  ///< a file could not be read, written or changed
inline constexpr int kExitUsage = 2;      ///< the command line does not fit the interface

/// The schedule file a command works on, and the kind to assume for a header whose mark names
/// neither kind (--as).
struct FileArgument {
    std::string path;
    ScheduleKind fallbackKind = ScheduleKind::UnknownKind;
};

}  // namespace marvend
