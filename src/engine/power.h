// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "engine/launcher.h"

namespace marvend {

/// The result of a request to end the session or restart the computer.
struct PowerResult {
    bool ok = false;
    std::string message;  ///< why it did not go through; empty on success
};

/// Ends the desktop session or restarts the computer. Tests never reach a real one.
class Power {
  public:
    virtual ~Power() = default;
    /// Asks the desktop to end this user's session (the restart of the desktop).
    virtual PowerResult EndSession() = 0;
    /// Asks the system to restart the computer.
    virtual PowerResult Reboot() = 0;
};

/// Power whose requests are replaced by launching a configured command line when one is given
/// (the RestartCommand and RebootCommand settings); an empty command falls back to `system`.
/// A launched command counts as success once it has started.
class CommandOverridePower final : public Power {
  public:
    CommandOverridePower(Launcher& launcher, Power& system, std::string restartCommand,
                         std::string rebootCommand);

    PowerResult EndSession() override;
    PowerResult Reboot() override;

  private:
    PowerResult RunCommand(const std::string& command);

    Launcher& launcher_;
    Power& system_;
    std::string restartCommand_;
    std::string rebootCommand_;
};

}  // namespace marvend
