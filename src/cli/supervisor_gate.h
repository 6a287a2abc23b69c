// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "cli/password_input.h"
#include "cli/schedule_access.h"

namespace marvend {

/// The gate before a schedule is changed: a private schedule, or a group schedule without a
/// password, passes at once; a group schedule with a password needs that password, read from
/// `source`. False, with `message` set ("Password incorrect" for a wrong one), when it is not
/// given.
bool PassSupervisorGate(const LoadedSchedule& schedule, PasswordSource source,
                        std::string& message);

/// PassSupervisorGate for a change that may be tried again on a newer version of the file: the
/// password is read from `source` only the first time one is needed and kept in `typed` for the
/// following tries (standard input can be read once), and checked each time against the stored
/// password of the version read.
bool PassSupervisorGate(const LoadedSchedule& schedule, PasswordSource source,
                        std::optional<std::string>& typed, std::string& message);

/// The stored form of a new group password: asked twice on the terminal (the texts must match),
/// or read once from standard input. False, with the desktop program's message, when the texts
/// differ or are empty.
bool AskNewGroupPassword(PasswordSource source, std::string& stored, std::string& message);

}  // namespace marvend
