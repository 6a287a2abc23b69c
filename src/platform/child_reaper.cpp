#include "platform/child_reaper.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace marvend {

namespace {

constexpr int kPollWithoutPidfdMs = 500;

int OpenPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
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
    return result == pid || (result < 0 && errno == ECHILD);
}

}  // namespace

ChildReaper::ChildReaper() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ChildReaper::~ChildReaper() {
    stopping_ = true;
    if (thread_.joinable()) {
        Wake();
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    for (const Child& child : arrived_) {
        if (child.pidfd >= 0) {
            ::close(child.pidfd);
        }
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void ChildReaper::Adopt(pid_t pid) {
    const Child child{pid, OpenPidfd(pid)};
    ++pending_;
    std::lock_guard lock(mutex_);
    arrived_.push_back(child);
    if (!thread_.joinable()) {
        thread_ = std::thread(&ChildReaper::Run, this);
    } else {
        Wake();
    }
}

std::size_t ChildReaper::PendingCount() const {
    return pending_;
}

bool ChildReaper::WaitForAll(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return allCollected_.wait_for(lock, timeout, [this] { return pending_ == 0; });
}

void ChildReaper::Wake() {
    if (wakeFd_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t ignored = ::write(wakeFd_, &one, sizeof one);
    }
}

void ChildReaper::Run() {
    std::vector<Child> children;
    std::vector<pollfd> fds;
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            children.insert(children.end(), arrived_.begin(), arrived_.end());
            arrived_.clear();
        }
        fds.assign(1, pollfd{wakeFd_, POLLIN, 0});
        bool anyWithoutPidfd = wakeFd_ < 0;
        for (const Child& child : children) {
            fds.push_back(pollfd{child.pidfd, POLLIN, 0});  // a negative fd is skipped by poll
            anyWithoutPidfd = anyWithoutPidfd || child.pidfd < 0;
        }
        const int ready =
            ::poll(fds.data(), fds.size(), anyWithoutPidfd ? kPollWithoutPidfdMs : -1);
        if (ready < 0 && errno != EINTR) {
            ::usleep(kPollWithoutPidfdMs * 1000);  // poll itself failing: fall back to looking
        }
        if (fds[0].revents & POLLIN) {
            std::uint64_t count = 0;
            [[maybe_unused]] const ssize_t ignored = ::read(wakeFd_, &count, sizeof count);
        }
        std::vector<Child> running;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Child& child = children[i];
            const bool mayHaveEnded = child.pidfd < 0 || ready < 0 || fds[i + 1].revents != 0;
            if (mayHaveEnded && Collect(child.pid)) {
                if (child.pidfd >= 0) {
                    ::close(child.pidfd);
                }
                --pending_;
            } else {
                running.push_back(child);
            }
        }
        children.swap(running);
        if (pending_ == 0) {
            std::lock_guard lock(mutex_);  // so that a waiter cannot miss the notice
            allCollected_.notify_all();
        }
    }
    // Hand the uncollected back so that the destructor closes their pidfds.
    std::lock_guard lock(mutex_);
    arrived_.insert(arrived_.end(), children.begin(), children.end());
}

}  // namespace marvend
