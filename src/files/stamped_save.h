// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/main_window_state.h"
#include "model/marvend_event_list.h"
#include "storage/content_hash.h"
#include "storage/safe_save.h"
#include "storage/schedule_file.h"

namespace marvend {

/// A schedule saved safely, with the stamp the saved file carries.
struct StampedSave {
    SaveResult result;
    /// The stamp of the file this save put in place; none unless the save succeeded.
    std::optional<GroupFileStamp> stamp;
    /// The hash of the bytes saved.
    ContentHash hash{};
    /// The stamp does not prove the file unchanged from the moment it was taken (StampIsUnproven);
    /// true for nearly every fresh save.
    bool unproven = true;
};

/// The compare-and-write of a whole schedule file's `bytes`: SaveFileSafely through `fs` with
/// `guard`, and the stamp of the saved file as SaveScheduleWithStamp takes it. Makes only
/// file-system calls on the bytes given, so it may run on any thread.
StampedSave SaveBytesWithStamp(const std::string& path, std::string_view bytes, SaveFileSystem& fs,
                               const SaveGuard* guard = nullptr);

/// SaveScheduleFile through `fs` with `guard`, remembering the status of the new file taken while
/// it was still open. Once the file is in place its stamp is taken again from the path when it is
/// still the same file (a file system that stamps a file again when it is closed then gives the
/// final time); when another workstation has already replaced it, the stamp of our own file is
/// kept, so that the next refresh reads theirs.
StampedSave SaveScheduleWithStamp(const std::string& path, ScheduleKind kind,
                                  const MarvendEventList& list, std::string_view password,
                                  SaveFileSystem& fs, const SaveGuard* guard = nullptr);

}  // namespace marvend
