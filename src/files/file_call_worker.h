// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace marvend {

/// How a call on a shared file ended for its caller.
enum class FileCallStatus {
    Done,      ///< it returned in time; its value is there
    TimedOut,  ///< it did not return within the time limit (it goes on, unobserved)
    Busy,      ///< an earlier call on the same file has not returned yet; nothing was started
    Failed,    ///< it could not be started, or ended without a value (out of memory)
};

template <class R>
struct FileCallResult {
    FileCallStatus status = FileCallStatus::Failed;
    std::optional<R> value;
    bool ok() const { return status == FileCallStatus::Done; }
};

/// How the caller's thread spends the wait for a file call. The desktop goes on serving its
/// events meanwhile (repaints, the clock), so a hung share never freezes the window; without a
/// waiter the caller simply blocks until the call returns or the limit passes.
class FileCallWaiter {
  public:
    virtual ~FileCallWaiter() = default;
    /// Returns once `finished()` is true or `limit` has passed, whichever comes first.
    virtual void WaitUntil(const std::function<bool()>& finished,
                           std::chrono::milliseconds limit) = 0;
};

/// Runs file-system calls on shared files (the group file on a network share) on threads of
/// their own and waits for each at most a time limit, so that a share that hangs, or never comes
/// back, costs the caller no more than that limit once.
///
/// A call that has not returned is never started again on the same file: later calls on that
/// file are Busy at once until it returns, so a hung share never piles up blocked threads. Calls
/// on other files go on. Nothing waits for a call that is still running when the program ends:
/// each call owns what it works on (the caller passes copies) and its thread is detached.
class FileCallWorker {
  public:
    /// A few seconds: far beyond any answer of a working share, short enough that nobody waits
    /// long for a hung one.
    static constexpr std::chrono::milliseconds kDefaultLimit{5000};

    explicit FileCallWorker(std::chrono::milliseconds limit = kDefaultLimit);

    void SetLimit(std::chrono::milliseconds limit) { limit_ = limit; }
    std::chrono::milliseconds limit() const { return limit_; }
    /// `waiter` must outlive every call made after this; null: block.
    void SetWaiter(FileCallWaiter* waiter) { waiter_ = waiter; }

    /// Runs `call` for `file` and returns its value when it returns within the limit. `call` may
    /// run on after a time-out and after this object is gone: it must own everything it touches.
    template <class R>
    FileCallResult<R> Run(const std::string& file, std::function<R()> call);

    /// Whether a call on `file` is still running (after a time-out).
    bool IsBusy(const std::string& file) const;

  private:
    /// The files with a call running, shared with the calls' threads.
    struct BusyFiles {
        std::mutex mutex;
        std::set<std::string> files;
        bool Claim(const std::string& file);
        void Release(const std::string& file);
    };
    /// What a call's thread tells the caller; shared so that either may go first.
    struct Signal {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        void Finish();
        bool Finished();
    };

    /// Waits for `signal` at most the limit: briefly without the waiter (most calls return in
    /// well under a millisecond), then through it.
    bool Await(Signal& signal) const;

    std::chrono::milliseconds limit_;
    FileCallWaiter* waiter_ = nullptr;
    std::shared_ptr<BusyFiles> busy_ = std::make_shared<BusyFiles>();
};

template <class R>
FileCallResult<R> FileCallWorker::Run(const std::string& file, std::function<R()> call) {
    struct Shared {
        Signal signal;
        std::optional<R> value;
    };
    FileCallResult<R> result;
    if (!busy_->Claim(file)) {
        result.status = FileCallStatus::Busy;
        return result;
    }
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, busy = busy_, file, call = std::move(call)]() mutable {
            try {
                shared->value.emplace(call());
            } catch (...) {
                // Out of memory while reading: the caller sees Failed.
            }
            // Released before the caller hears of the end, so its next call is not Busy.
            busy->Release(file);
            shared->signal.Finish();
        }).detach();
    } catch (const std::system_error&) {
        busy_->Release(file);
        return result;
    }
    if (!Await(shared->signal)) {
        result.status = FileCallStatus::TimedOut;
        return result;
    }
    // The thread wrote the value before it finished; nothing touches it any more.
    result.value = std::move(shared->value);
    result.status = result.value ? FileCallStatus::Done : FileCallStatus::Failed;
    return result;
}

}  // namespace marvend
