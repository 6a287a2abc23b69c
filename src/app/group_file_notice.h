// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "app/main_window_state.h"

namespace marvend {

/// What the status bar says about the group file when no menu prompt is shown: that the file on
/// the share is newer than this copy's unsaved changes, or that a remembered group file is still
/// awaited. Empty when there is nothing to say ("Ready" is shown then).
std::string GroupFileNotice(const MainWindowState& state);

}  // namespace marvend
