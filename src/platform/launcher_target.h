// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/launcher.h"

namespace marvend {

/// What a launch will start: the program file itself, or the desktop's opener for a document,
/// a folder or a URL; or the failure code when there is nothing to start.
struct LaunchTarget {
    enum class Kind { Run, Open, Fail };
    Kind kind = Kind::Fail;
    std::string path;  ///< Run: the program file; Open: what the opener is given
    LaunchResult failure = kLaunchFileNotFound;  ///< Fail only
};

/// Decides what the program part of a command names, without starting anything:
/// - empty: failure 2;
/// - a URL (a scheme of two or more letters and a colon, as in https: or mailto:): Open;
/// - with a slash: that path, relative ones taken from `workingDir` when one is given;
/// - otherwise the first executable of that name in `searchPath` (the PATH list; empty entries
///   are skipped, so the current directory is never searched for programs), else a
///   non-executable file of that name in `workingDir` (a document beside its work).
/// An executable regular file is Run; any other existing file or folder is Open when readable,
/// else failure 5; a name found in the path list only without execute permission is failure 5;
/// a missing one is failure 2.
LaunchTarget FindLaunchTarget(const std::string& program, const std::string& workingDir,
                              const std::string& searchPath);

/// The first executable regular file named `name` in `searchPath`; empty when there is none.
std::string FindInSearchPath(const std::string& name, const std::string& searchPath);

/// $PATH, or the system's usual list when it is unset.
std::string CurrentSearchPath();

}  // namespace marvend
