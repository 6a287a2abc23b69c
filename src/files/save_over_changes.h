// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ui_host.h"
#include "files/stamped_save.h"
#include "storage/safe_save.h"

namespace marvend {

/// Saves with `attempt` until the file is no longer found changed by another workstation. Each
/// time it is, the user decides: Yes writes over that version, No runs `openTheirs` (their version
/// replaces this copy's changes), Cancel keeps the changes unsaved. The save's outcome, or none
/// when nothing more is to be done: the user chose No or Cancel, or `attempt` gave none (it has
/// reported why).
std::optional<StampedSave> SaveOverChanges(
    UiHost& host, const std::string& path, SaveGuard& guard,
    const std::function<std::optional<StampedSave>()>& attempt,
    const std::function<void()>& openTheirs);

}  // namespace marvend
