// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/add_item.h"
#include "cli/cli_status.h"
#include "cli/password_input.h"

namespace marvend {

/// The commands that write a schedule file. Every write is the program's safe save: the old file
/// is replaced whole or not at all. Each returns an exit status and reports failures on standard
/// error; a refused change leaves the file byte for byte as it was.

/// Creates a new, empty schedule of `kind`; a group schedule gets a password. An existing file is
/// not replaced.
int RunNew(const std::string& path, ScheduleKind kind, PasswordSource source);

/// Builds an item from the entries as the Edit Schedule Item dialog's OK does, appends it with
/// the smallest free identifier and prints that identifier.
int RunAdd(const FileArgument& file, const AddArguments& entries, PasswordSource source);

/// Deletes the first item with this identifier.
int RunDelete(const FileArgument& file, int id, PasswordSource source);

/// Writes the schedule to `out` in the current version, with the same kind and stored password
/// (the start times of a "2.0.0" file stay converted).
int RunConvert(const FileArgument& file, const std::string& out);

}  // namespace marvend
