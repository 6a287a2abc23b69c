// SPDX-License-Identifier: MIT
#pragma once

#include "files/file_call_worker.h"

namespace marvend {

/// Waits for a file call in a local event loop that leaves out the user's input: the window is
/// repainted and the clock goes on ticking while a share is slow to answer, and no command can
/// start meanwhile (clicks and keys wait until the call is over).
class EventLoopWaiter final : public FileCallWaiter {
  public:
    void WaitUntil(const std::function<bool()>& finished, std::chrono::milliseconds limit) override;
};

}  // namespace marvend
