// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

#include "app/main_window_state.h"
#include "model/calendar_time.h"
#include "storage/content_hash.h"
#include "storage/schedule_file.h"

namespace marvend {

/// The stamp of the file at `path`, taken without opening it; none when the file cannot be found
/// (missing, or its share unreachable).
std::optional<GroupFileStamp> StampOfPath(const std::string& path);

/// What a save to `path` expects to find there: the remembered stamp of the open file when `path`
/// names it (this copy was read from or last wrote that version), otherwise the file as it is
/// now (Save As onto another file: its dialog has asked before replacing it).
std::optional<GroupFileStamp> ExpectedStamp(const std::string& path, const std::string& openFile,
                                            const std::optional<GroupFileStamp>& remembered);

/// The stamp a save of kept changes expects: `kept`, the version they were made on, unless the
/// file found now (`now`) is that same version seen through a share mounted anew (its device and
/// inode numbers are the mount's own): same modification time to the nanosecond and same size.
/// Then the stamp found now, so that only another workstation's change makes the save ask.
std::optional<GroupFileStamp> KeptVersionStamp(const std::optional<GroupFileStamp>& kept,
                                               const std::optional<GroupFileStamp>& now);

/// The whole-second modification time of a stamp as a calendar time; kInvalidTime when it lies
/// outside the 32-bit range.
CalendarTime CalendarTimeOf(const GroupFileStamp& stamp);

/// How far apart two moments must be for a file system's clock to tell them apart: a whole
/// second on many network shares, two on FAT.
inline constexpr std::int64_t kStampGranularityNanoseconds = 2'000'000'000;

/// The system's real time now, in nanoseconds since 1970: the clock file systems stamp files by.
std::int64_t FileSystemNowNanoseconds();

/// Whether `stamp` fails to prove the file unchanged since `momentNanoseconds` (when it was read or
/// written): its modification time is not safely older than that moment, so a replacement made
/// just after it, of the same size, could carry the very same stamp.
bool StampIsUnproven(const GroupFileStamp& stamp, std::int64_t momentNanoseconds);

/// A schedule file read whole, with the stamp of exactly the file that was read.
struct StampedScheduleRead {
    ScheduleReadResult result;
    /// Taken from the open file before its bytes were read; none when it could not be opened.
    std::optional<GroupFileStamp> stamp;
    /// The hash of the bytes read; set with `stamp`.
    ContentHash hash{};
    /// The stamp does not prove that the file still holds these bytes later (StampIsUnproven at
    /// the moment the read began).
    bool unproven = false;
};

/// Reads the file at `path` as ReadScheduleFile does (read-only, no lock, read whole before it is
/// parsed) and takes the stamp of the open file, so that the stamp and the bytes belong to the
/// same file even while another workstation replaces it.
StampedScheduleRead ReadStampedSchedule(const std::string& path, ScheduleKind expected,
                                        HeaderRule rule);

}  // namespace marvend
