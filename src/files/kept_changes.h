// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/change_stamp.h"
#include "storage/safe_save.h"
#include "storage/schedule_file.h"

namespace marvend {

/// Where the unsaved changes of one schedule are kept when the program is stopped without being
/// able to ask (a signal, a session that allows no questions): a copy of the schedule in the
/// configuration directory, a note of the file it belongs to and the stamp that file had when the
/// changes were made on it. Never the user's own file, never the group file.
struct KeptCopy {
    ScheduleKind kind = ScheduleKind::PrivateKind;
    std::filesystem::path copyPath;   ///< RECOVER-PRIVATE.MVD or RECOVER-GROUP.MVD
    std::filesystem::path notePath;   ///< the same name ending in .PATH: the schedule's own path
    std::filesystem::path stampPath;  ///< ending in .STAMP: the version the changes were made on
};

/// The kept copy of a schedule of `kind` in `configDir`.
KeptCopy KeptCopyIn(const std::filesystem::path& configDir, ScheduleKind kind);

/// Writes the copy (safely, private to the user), the stamp and then the note; `originalPath` is
/// empty for a schedule never saved, `stamp` is the version of that file the changes were made on
/// (none: no file was expected there).
SaveResult KeepSchedule(const KeptCopy& kept, std::string_view originalPath,
                        const std::optional<FileStamp>& stamp, const MarvendEventList& list,
                        std::string_view password);

/// What a kept copy holds, read back.
struct KeptSchedule {
    std::string originalPath;  ///< empty: the schedule had no file
    ScheduleReadResult read;   ///< the copy as read; its status says whether it could be
    /// The version of the file the changes were made on; none when no file was expected, or when
    /// the copy carries no stamp (then a save finding a file asks before overwriting it).
    std::optional<FileStamp> stamp;
};

/// The kept copy, when there is one.
std::optional<KeptSchedule> ReadKeptSchedule(const KeptCopy& kept);

/// Removes the copy, its note and its stamp.
void DiscardKeptCopy(const KeptCopy& kept);

/// The question asked at start for a kept copy.
std::string KeptChangesQuestion(std::string_view originalPath);

}  // namespace marvend
