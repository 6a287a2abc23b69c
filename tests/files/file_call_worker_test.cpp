// SPDX-License-Identifier: MIT
#include "files/file_call_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>

namespace marvend {
namespace {

using namespace std::chrono_literals;

// A call that blocks until the test lets it go, as a call on a hung share does.
struct StuckCall {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::shared_ptr<std::atomic<int>> started = std::make_shared<std::atomic<int>>(0);

    std::function<int()> Call() {
        return [gate = released, started = started] {
            ++*started;
            gate.wait();
            return 7;
        };
    }
};

// Records how the worker handed it the wait, and waits as a blocking caller would.
struct RecordingWaiter final : FileCallWaiter {
    void WaitUntil(const std::function<bool()>& finished,
                   std::chrono::milliseconds limit) override {
        ++waits;
        longest = std::max(longest, limit);
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!finished() && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(1ms);
        }
    }
    int waits = 0;
    std::chrono::milliseconds longest{0};
};

TEST(FileCallWorker, ACallThatReturnsInTimeGivesItsValueWithoutTheWaiter) {
    FileCallWorker worker(2s);
    RecordingWaiter waiter;
    worker.SetWaiter(&waiter);
    const FileCallResult<std::string> result =
        worker.Run<std::string>("/share/group.mvd", [] { return std::string("read"); });
    EXPECT_EQ(result.status, FileCallStatus::Done);
    EXPECT_EQ(result.value, "read");
    EXPECT_EQ(waiter.waits, 0);
    EXPECT_FALSE(worker.IsBusy("/share/group.mvd"));
    // Straight after its end the same file takes a new call.
    EXPECT_TRUE(worker.Run<int>("/share/group.mvd", [] { return 1; }).ok());
}

TEST(FileCallWorker, AStuckCallTimesOutAndIsNeverStartedTwiceOnTheSameFile) {
    FileCallWorker worker(150ms);
    RecordingWaiter waiter;
    worker.SetWaiter(&waiter);
    StuckCall stuck;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_EQ(worker.Run<int>("/share/group.mvd", stuck.Call()).status, FileCallStatus::TimedOut);
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, 150ms);
    EXPECT_LT(waited, 1s);
    // The wait went to the waiter, so the window could go on meanwhile.
    EXPECT_EQ(waiter.waits, 1);
    EXPECT_LE(waiter.longest, 150ms);

    // While it hangs, calls on the same file are refused at once and nothing more is started.
    for (int i = 0; i < 3; ++i) {
        const auto again = std::chrono::steady_clock::now();
        EXPECT_EQ(worker.Run<int>("/share/group.mvd", stuck.Call()).status, FileCallStatus::Busy);
        EXPECT_LT(std::chrono::steady_clock::now() - again, 50ms);
    }
    EXPECT_EQ(*stuck.started, 1);
    EXPECT_TRUE(worker.IsBusy("/share/group.mvd"));
    // Another file is not held up.
    EXPECT_EQ(worker.Run<int>("/local/other.mvd", [] { return 2; }).value, 2);

    // Once the share answers, the file takes calls again.
    stuck.release.set_value();
    const auto until = std::chrono::steady_clock::now() + 2s;
    while (worker.IsBusy("/share/group.mvd") && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(worker.Run<int>("/share/group.mvd", [] { return 3; }).value, 3);
}

TEST(FileCallWorker, ACallThatThrowsFails) {
    FileCallWorker worker(1s);
    const auto result =
        worker.Run<int>("/share/group.mvd", []() -> int { throw std::bad_alloc(); });
    EXPECT_EQ(result.status, FileCallStatus::Failed);
    EXPECT_FALSE(worker.IsBusy("/share/group.mvd"));
}

}  // namespace
}  // namespace marvend
