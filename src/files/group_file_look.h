// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "app/main_window_state.h"
#include "files/file_stamp.h"
#include "storage/content_hash.h"

namespace marvend {

/// What one refresh minute found of the group file: every file-system call a refresh makes, in
/// one piece that may run on any thread.
struct GroupFileLook {
    enum class Outcome {
        Missing,    ///< the file or its share cannot be found
        Unchanged,  ///< the same file as known (by its stamp, or by its bytes when unproven)
        Read,       ///< the file changed and was read; `read` holds what was found
    };
    Outcome outcome = Outcome::Missing;
    /// Unchanged: the stamp still does not prove the file unchanged, and `read.hash` (the bytes
    /// just compared) is to be compared again next time.
    bool stillUnproven = false;
    StampedScheduleRead read;
};

/// Looks at the group file at `path`, known by `known` (none: never read) and, while that stamp
/// is unproven, by `unprovenHash`. The file is read only when its stamp changed, or when the stamp
/// is unproven: then its bytes decide (a replacement within the same second and of the same size
/// carries the same stamp on a share with whole-second times).
GroupFileLook LookAtGroupFile(const std::string& path, const std::optional<GroupFileStamp>& known,
                              const std::optional<ContentHash>& unprovenHash);

}  // namespace marvend
