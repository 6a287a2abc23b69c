// SPDX-License-Identifier: MIT
#include "platform/child_reaper.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace marvend {

namespace {

// How often children without a pidfd are checked, and how long Run sleeps when no epoll set
// exists.
constexpr int kLookWithoutPidfdMs = 500;
// The epoll data value that marks the wake eventfd. A positive pid cast to 64 bits never has all
// bits set, so it cannot be mistaken for a child.
constexpr std::uint64_t kWakeMark = ~std::uint64_t{0};

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    // A raw system call. It gives -1 where the kernel lacks pidfd_open, and Adopt then moves the
    // child to the polled list.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

/// True when the child has been collected (or is not ours to wait for any more).
bool Collect(pid_t pid) {
    int status = 0;
    pid_t result;
    do {
        result = ::waitpid(pid, &status, WNOHANG);
    } while (result < 0 && errno == EINTR);
    // ECHILD means the pid is no longer ours to wait for. It counts as collected, so pending_ can
    // still reach zero and WaitForAll does not hang.
    return result == pid || (result < 0 && errno == ECHILD);
}

}  // namespace

ChildReaper::ChildReaper()
    : epollFd_(::epoll_create1(EPOLL_CLOEXEC)), wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (epollFd_ >= 0 && wakeFd_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = kWakeMark;
        ::epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &event);
    }
}

ChildReaper::~ChildReaper() {
    // stopping_ is set before the wake, so when epoll_wait returns, the loop condition ends the
    // thread.
    stopping_ = true;
    if (thread_.joinable()) {
        Wake();
        thread_.join();
    }
    for (const auto& [pid, pidfd] : watched_) {
        ::close(pidfd);
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
    if (epollFd_ >= 0) {
        ::close(epollFd_);
    }
}

void ChildReaper::Adopt(pid_t pid) {
    // The count rises before the thread can see the child, so Collected never lowers pending_ for
    // a child not yet counted.
    ++pending_;
    const int pidfd = epollFd_ >= 0 ? OpenPidfd(pid) : -1;
    std::lock_guard lock(mutex_);
    // The thread is started under the mutex, so two concurrent first adoptions cannot both start
    // it.
    if (!thread_.joinable()) {
        thread_ = std::thread(&ChildReaper::Run, this);
    }
    if (pidfd >= 0) {
        watched_.emplace(pid, pidfd);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = static_cast<std::uint64_t>(pid);
        if (::epoll_ctl(epollFd_, EPOLL_CTL_ADD, pidfd, &event) == 0) {
            // A thread already blocked in epoll_wait also sees fds added to the set, so no wake is
            // needed.
            return;  // the thread notices the end by itself
        }
        watched_.erase(pid);
        ::close(pidfd);
    }
    unwatched_.push_back(pid);
    // Without a wake, a thread blocked with an infinite timeout would never start its half-second
    // checks.
    Wake();  // so that the thread starts looking at intervals
}

std::size_t ChildReaper::PendingCount() const {
    return pending_;
}

bool ChildReaper::WaitForAll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate is checked under the mutex, and Collected notifies under the same mutex, so
    // the last collection cannot slip in between the check and the sleep.
    return allCollected_.wait_for(lock, timeout, [this] { return pending_ == 0; });
}

void ChildReaper::Wake() {
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    }
}

void ChildReaper::Collected() {
    if (--pending_ == 0) {
        std::lock_guard lock(mutex_);  // so that a waiter cannot miss the notice
        allCollected_.notify_all();
    }
}

void ChildReaper::Run() {
    constexpr int kMaxEvents = 32;
    epoll_event events[kMaxEvents];
    while (!stopping_) {
        bool looking;
        {
            std::lock_guard lock(mutex_);
            // With polled children present, epoll_wait times out every 500 ms. Otherwise it blocks
            // until a pidfd or the wake fd is ready.
            looking = !unwatched_.empty();
        }
        int ready = -1;
        if (epollFd_ >= 0) {
            // When there is no epoll set, `ready` stays -1, the event loop is skipped and only the
            // polled list is checked.
            ready = ::epoll_wait(epollFd_, events, kMaxEvents, looking ? kLookWithoutPidfdMs : -1);
        } else {
            ::usleep(kLookWithoutPidfdMs * 1000);
        }
        for (int i = 0; i < ready; ++i) {
            const std::uint64_t mark = events[i].data.u64;
            if (mark == kWakeMark) {
                std::uint64_t count = 0;
                // Reading resets the eventfd counter, so the fd stops reporting readable on the
                // next wait.
                [[maybe_unused]] const ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
                continue;
            }
            const auto pid = static_cast<pid_t>(mark);
            // Not collected yet: the pidfd stays registered, and since epoll here is
            // level-triggered it reports the child again on the next wait.
            if (!Collect(pid)) {
                continue;
            }
            {
                std::lock_guard lock(mutex_);
                const auto found = watched_.find(pid);
                if (found != watched_.end()) {
                    ::epoll_ctl(epollFd_, EPOLL_CTL_DEL, found->second, nullptr);
                    ::close(found->second);
                    watched_.erase(found);
                }
            }
            Collected();
        }
        std::vector<pid_t> ended;
        {
            std::lock_guard lock(mutex_);
            // Collect runs under the mutex, but Collected is called after the lock is released,
            // because it locks the same non-recursive mutex.
            std::erase_if(unwatched_, [&ended](pid_t pid) {
                if (Collect(pid)) {
                    ended.push_back(pid);
                    return true;
                }
                return false;
            });
        }
        for (std::size_t i = 0; i < ended.size(); ++i) {
            Collected();
        }
    }
}

}  // namespace marvend
