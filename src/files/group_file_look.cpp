// SPDX-License-Identifier: MIT
#include "files/group_file_look.h"

namespace marvend {

GroupFileLook LookAtGroupFile(const std::string& path, const std::optional<GroupFileStamp>& known,
                              const std::optional<ContentHash>& unprovenHash) {
    GroupFileLook look;
    const std::optional<GroupFileStamp> found = StampOfPath(path);
    if (!found) {
        look.outcome = GroupFileLook::Outcome::Missing;
        return look;
    }
    // Nothing known (never read) makes sameStamp false, so such a file is always read.
    const bool sameStamp = known && *found == *known;
    // A matching stamp with no unproven hash is proof enough, so the file is not opened at all.
    if (sameStamp && !unprovenHash) {
        look.outcome = GroupFileLook::Outcome::Unchanged;
        return look;
    }
    look.read = ReadStampedSchedule(path, ScheduleKind::GroupKind, HeaderRule::Refresh);
    if (sameStamp && look.read.stamp && *look.read.stamp == *known &&
        look.read.hash == *unprovenHash) {
        look.outcome = GroupFileLook::Outcome::Unchanged;
        look.stillUnproven = look.read.unproven;
        return look;
    }
    look.outcome = GroupFileLook::Outcome::Read;
    return look;
}

}  // namespace marvend
