// SPDX-License-Identifier: MIT
#include "files/file_call_worker.h"

#include <algorithm>

namespace marvend {
namespace {

/// How long the caller blocks outright before it hands the wait to the waiter.
constexpr std::chrono::milliseconds kBlockingGrace{50};

}  // namespace

FileCallWorker::FileCallWorker(std::chrono::milliseconds limit) : limit_(limit) {}

bool FileCallWorker::BusyFiles::Claim(const std::string& file) {
    const std::lock_guard lock(mutex);
    return files.insert(file).second;
}

void FileCallWorker::BusyFiles::Release(const std::string& file) {
    const std::lock_guard lock(mutex);
    files.erase(file);
}

void FileCallWorker::Signal::Finish() {
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
}

bool FileCallWorker::Signal::Finished() {
    const std::lock_guard lock(mutex);
    return finished;
}

bool FileCallWorker::IsBusy(const std::string& file) const {
    const std::lock_guard lock(busy_->mutex);
    return busy_->files.count(file) != 0;
}

bool FileCallWorker::Await(Signal& signal) const {
    const auto start = std::chrono::steady_clock::now();
    const auto grace = waiter_ != nullptr ? std::min(limit_, kBlockingGrace) : limit_;
    {
        std::unique_lock lock(signal.mutex);
        if (signal.done.wait_for(lock, grace, [&signal] { return signal.finished; })) {
            return true;
        }
    }
    if (waiter_ == nullptr) {
        return false;
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - start);
    if (spent < limit_) {
        waiter_->WaitUntil([&signal] { return signal.Finished(); }, limit_ - spent);
    }
    return signal.Finished();
}

}  // namespace marvend
