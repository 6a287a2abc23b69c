#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "app/main_window_state.h"
#include "model/calendar_time.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The change stamp of a file from its status: modification time to the nanosecond, size, device
/// and inode.
GroupFileStamp StampOf(const struct stat& info);

/// The stamp of the file at `path`, taken without opening it; none when the file cannot be found
/// (missing, or its share unreachable).
std::optional<GroupFileStamp> StampOfPath(const std::string& path);

/// The whole-second modification time of a stamp as a calendar time; kInvalidTime when it lies
/// outside the 32-bit range.
CalendarTime CalendarTimeOf(const GroupFileStamp& stamp);

/// A schedule file read whole, with the stamp of exactly the file that was read.
struct StampedScheduleRead {
    ScheduleReadResult result;
    /// Taken from the open file before its bytes were read; none when it could not be opened.
    std::optional<GroupFileStamp> stamp;
};

/// Reads the file at `path` as ReadScheduleFile does (read-only, no lock, read whole before it is
/// parsed) and takes the stamp of the open file, so that the stamp and the bytes belong to the
/// same file even while another workstation replaces it.
StampedScheduleRead ReadStampedSchedule(const std::string& path, ScheduleKind expected,
                                        HeaderRule rule);

}  // namespace marvend
