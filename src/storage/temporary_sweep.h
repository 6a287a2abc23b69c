// SPDX-License-Identifier: MIT
#pragma once

#include <ctime>
#include <string>

namespace marvend {

/// Removes the leftover temporary files of the safe saves of `target` (".NAME.xxxxxxxx.tmp"
/// beside it, NAME being the file's own name) that were last changed more than an hour before
/// `now`: a save killed midway leaves one behind, and no save in progress is that old. Anything
/// else in the folder, and every failure, is left alone.
void SweepOldTemporaries(const std::string& target, std::time_t now);
void SweepOldTemporaries(const std::string& target);

/// Whether `name` is the name of a temporary file of a safe save of the file `baseName`.
bool IsTemporaryNameOf(const std::string& name, const std::string& baseName);

}  // namespace marvend
