// SPDX-License-Identifier: MIT
#include "engine/power.h"

#include "model/marvend_event.h"

namespace marvend {

CommandOverridePower::CommandOverridePower(Launcher& launcher, Power& system,
                                           std::string restartCommand, std::string rebootCommand)
    : launcher_(launcher),
      system_(system),
      restartCommand_(std::move(restartCommand)),
      rebootCommand_(std::move(rebootCommand)) {}

PowerResult CommandOverridePower::EndSession() {
    return restartCommand_.empty() ? system_.EndSession() : RunCommand(restartCommand_);
}

PowerResult CommandOverridePower::Reboot() {
    return rebootCommand_.empty() ? system_.Reboot() : RunCommand(rebootCommand_);
}

PowerResult CommandOverridePower::RunCommand(const std::string& command) {
    const LaunchResult result = launcher_.LaunchCommandLine(command, {}, kShowNormal);
    if (LaunchSucceeded(result)) {
        return {true, {}};
    }
    return {false, "the command \"" + command +
                       "\" could not be started:" + LaunchErrorText(result).substr(2)};
}

}  // namespace marvend
