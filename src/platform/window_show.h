// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace marvend {

/// Applies a show command (minimised, hidden) to the windows of a program just started.
class WindowShower {
  public:
    virtual ~WindowShower() = default;
    /// Called right after `pid` was started with `showCommand`; returns at once. Normal showing
    /// needs nothing; where the display offers no way to do it, the program shows normally.
    virtual void ApplyShowCommand(pid_t pid, std::uint16_t showCommand) = 0;
};

}  // namespace marvend
