// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/launcher.h"
#include "platform/child_reaper.h"
#include "platform/window_show.h"

namespace marvend {

/// The result of a launch that started a program.
inline constexpr LaunchResult kLaunchStarted = 33;

/// Starts command lines on Linux without a shell: the program part names an executable (looked
/// up in PATH unless it holds a slash), or a document, folder or URL that the desktop's opener
/// opens; the parameters become arguments by shell quoting rules with no expansion. The program
/// gets the working directory when one is given, inherits the environment, starts in a session
/// of its own (so it outlives this program and its terminal) and is collected by `reaper` when
/// it ends. Exec failures come back as failure codes through posix_spawn.
class PosixLauncher final : public Launcher {
  public:
    /// `shower` may be null (show commands then change nothing). `opener` is the program that
    /// opens documents and URLs, looked up in PATH unless it holds a slash.
    PosixLauncher(ChildReaper& reaper, WindowShower* shower, std::string opener = "xdg-open");

    LaunchResult LaunchCommandLine(const std::string& commandText, const std::string& workingDir,
                                   std::uint16_t showCommand) override;

  private:
    ChildReaper& reaper_;
    WindowShower* shower_;
    std::string opener_;
};

/// The failure code for an errno of posix_spawn (a failed chdir or exec in the child).
LaunchResult SpawnErrorCode(int error);

}  // namespace marvend
