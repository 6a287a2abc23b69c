// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/launcher.h"

namespace marvend {

/// Records every launch and answers with scripted results (33, success, once the script is
/// used up). Nothing is started.
class FakeLauncher : public Launcher {
  public:
    struct Call {
        std::string commandText;
        std::string workingDir;
        std::uint16_t showCommand;
    };

    LaunchResult LaunchCommandLine(const std::string& commandText, const std::string& workingDir,
                                   std::uint16_t showCommand) override {
        calls.push_back({commandText, workingDir, showCommand});
        if (results.empty()) {
            return 33;
        }
        const LaunchResult result = results.front();
        results.pop_front();
        return result;
    }

    std::deque<LaunchResult> results;
    std::vector<Call> calls;
};

}  // namespace marvend
