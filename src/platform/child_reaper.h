// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace marvend {

/// Waits for the programs this program started, so that none of them stays a zombie, without
/// ever waiting for a child someone else started (every wait names its own process id). A
/// background thread sleeps in epoll on the children's pidfds and collects each as soon as it
/// ends; adopting a child only adds its pidfd to the set and does not wake the thread. Where the
/// kernel offers no pidfds the thread looks every half second instead. Children still running
/// when the reaper goes are left alone: they outlive this program and their new parent collects
/// them.
class ChildReaper {
  public:
    ChildReaper();
    ~ChildReaper();
    ChildReaper(const ChildReaper&) = delete;
    ChildReaper& operator=(const ChildReaper&) = delete;

    /// Takes over the waiting for `pid`, a child of this process.
    void Adopt(pid_t pid);

    /// How many adopted children have not been collected yet.
    std::size_t PendingCount() const;

    /// Waits until every adopted child has been collected, at most `timeout`; true when none is
    /// left.
    bool WaitForAll(std::chrono::milliseconds timeout);

  private:
    void Run();
    void Wake();
    void Collected();

    mutable std::mutex mutex_;
    std::map<pid_t, int> watched_;  ///< children waited for through their pidfd
    std::vector<pid_t> unwatched_;  ///< children without a pidfd, looked at in turn
    std::atomic<std::size_t> pending_{0};
    std::condition_variable allCollected_;
    std::atomic<bool> stopping_{false};
    int epollFd_ = -1;
    int wakeFd_ = -1;
    std::thread thread_;  ///< started with the first child
};

}  // namespace marvend
