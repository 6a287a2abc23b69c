#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace marvend {

/// Waits for the programs this program started, so that none of them stays a zombie, without
/// ever waiting for a child someone else started (every wait names its own process id). A
/// background thread sleeps on the children's pidfds and collects each as soon as it ends;
/// where pidfds are missing it looks every half second. Children still running when the reaper
/// goes are left alone: they outlive this program and their new parent collects them.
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
    struct Child {
        pid_t pid;
        int pidfd;  ///< -1 when the kernel offers none
    };

    void Run();
    void Wake();

    mutable std::mutex mutex_;
    std::vector<Child> arrived_;  ///< adopted, not yet taken over by the thread
    std::atomic<std::size_t> pending_{0};
    std::condition_variable allCollected_;
    std::atomic<bool> stopping_{false};
    int wakeFd_ = -1;
    std::thread thread_;  ///< started with the first child
};

}  // namespace marvend
