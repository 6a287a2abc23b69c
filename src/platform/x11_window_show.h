// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_show.h"

namespace marvend {

/// Minimises or hides, on an X11 display, the top-level windows whose _NET_WM_PID is the new
/// program's, as they appear during `searchTime` after the launch. Each launch is watched on a
/// thread of its own with its own display connection, so the caller never waits. Without an X11
/// display (no $DISPLAY, a Wayland session) nothing happens and the program shows normally.
class X11WindowShower final : public WindowShower {
  public:
    /// `displayName` empty means $DISPLAY.
    explicit X11WindowShower(std::string displayName = {},
                             std::chrono::milliseconds searchTime = std::chrono::seconds(5));
    ~X11WindowShower() override;
    X11WindowShower(const X11WindowShower&) = delete;
    X11WindowShower& operator=(const X11WindowShower&) = delete;

    void ApplyShowCommand(pid_t pid, std::uint16_t showCommand) override;

    /// Waits until every watch has ended (for tests).
    void WaitForWatches();

  private:
    void Watch(pid_t pid, std::uint16_t showCommand);

    std::string displayName_;
    std::chrono::milliseconds searchTime_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    struct WatchThread {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<WatchThread> watches_;
};

}  // namespace marvend
