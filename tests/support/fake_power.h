// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "engine/power.h"

namespace marvend {

/// Records the requests ("end session", "reboot") and answers with `result`. Nothing ends.
class FakePower : public Power {
  public:
    PowerResult EndSession() override {
        requests.push_back("end session");
        return result;
    }
    PowerResult Reboot() override {
        requests.push_back("reboot");
        return result;
    }

    PowerResult result{true, {}};
    std::vector<std::string> requests;
};

}  // namespace marvend
