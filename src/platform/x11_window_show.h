// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/window_show.h"

namespace marvend {

/// Minimises or hides, on an X11 display, the top-level windows whose _NET_WM_PID is a newly
/// started program's, as they are shown during `searchTime` after the launch. Every pending launch
/// is watched by one background thread through one display connection, so any number of launches
/// costs one X client; the thread and the connection start with the first pending launch and end
/// once none has been pending for `idleTime`. The caller never waits. Without an X11 display (no
/// $DISPLAY, a Wayland session without XWayland, a server that went away) launches are not
/// affected: their programs show normally.
class X11WindowShower final : public WindowShower {
  public:
    /// `displayName` empty means $DISPLAY at the time of construction.
    explicit X11WindowShower(std::string displayName = {},
                             std::chrono::milliseconds searchTime = std::chrono::seconds(5),
                             std::chrono::milliseconds idleTime = std::chrono::seconds(30));
    ~X11WindowShower() override;
    X11WindowShower(const X11WindowShower&) = delete;
    X11WindowShower& operator=(const X11WindowShower&) = delete;

    void ApplyShowCommand(pid_t pid, std::uint16_t showCommand) override;

    /// Waits until no launch is pending any more (for tests and benchmarks).
    void WaitForWatches();
    /// Waits until the connection is closed and the thread has ended (for tests).
    void WaitForIdle();

    /// A launch being watched: what to do with its windows, until when, and to which windows it
    /// was done already (each window once).
    struct Pending {
        std::uint16_t showCommand = 0;
        std::chrono::steady_clock::time_point deadline;
        std::vector<std::uint32_t> handled;
    };

  private:
    void Run();
    void Wake();

    std::string displayName_;
    std::chrono::milliseconds searchTime_;
    std::chrono::milliseconds idleTime_;
    int wakeFd_ = -1;  ///< an eventfd the thread sleeps on beside the connection

    std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool running_ = false;  ///< the thread is watching; false once it has decided to end
    std::unordered_map<pid_t, Pending> pending_;
    std::thread thread_;
};

}  // namespace marvend
