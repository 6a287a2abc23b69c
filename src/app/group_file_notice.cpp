// SPDX-License-Identifier: MIT
#include "app/group_file_notice.h"

namespace marvend {

std::string GroupFileNotice(const MainWindowState& state) {
    // The changed-on-share notice in group mode takes precedence; otherwise a group file that is
    // still awaited is named, and an empty string means there is no notice.
    if (state.groupMode && state.groupFileNewer) {
        return "Group file changed on the share since you opened it; your changes are not saved";
    }
    if (!state.groupMode && !state.groupFileAwaited.empty()) {
        return "Waiting for group file " + state.groupFileAwaited;
    }
    return {};
}

}  // namespace marvend
