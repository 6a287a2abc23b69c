// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/marvend_event.h"

namespace marvend {

/// The version text of the schedule file being read; the only global state of the program. The
/// item reader consults it to convert the start times of older files.
const std::string& fileVersion();
void SetFileVersion(std::string version);

/// The items of one schedule, in the order they were added or read. The list owns its items and
/// numbers the ones added through AddItem.
class MarvendEventList {
  public:
    /// The most items one list can number: identifiers are 16-bit and non-negative.
    static constexpr int kIdCount = 32768;

    MarvendEventList() = default;
    ~MarvendEventList();
    MarvendEventList(MarvendEventList&&) noexcept;
    MarvendEventList& operator=(MarvendEventList&&) noexcept;
    MarvendEventList(const MarvendEventList&) = delete;
    MarvendEventList& operator=(const MarvendEventList&) = delete;

    /// The smallest non-negative identifier no item of the list has; kIdCount when all are taken.
    int NextFreeId() const;
    /// Numbers the item with NextFreeId and appends it; returns the identifier, or -1 (and the
    /// item is dropped) when every identifier is taken.
    int AddItem(std::unique_ptr<MarvendEvent> item);
    /// Appends an item that keeps the identifier it already has (items read from a file).
    void AppendWithId(std::unique_ptr<MarvendEvent> item);
    /// The first item, in list order, with this identifier; null when none has it.
    MarvendEvent* FindItem(int id) const;
    /// Removes and destroys the first item with this identifier; nothing when none has it.
    void DeleteItem(int id);
    /// Removes and destroys every item, first to last.
    void ClearItems();
    /// Every item drops its remembered local breakdowns: the time zone changed.
    void ForgetLocalTimes() const {
        for (const auto& item : items_) {
            item->ForgetLocalTimes();
        }
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    MarvendEvent& at(std::size_t index) const { return *items_[index]; }
    /// Removes and destroys the item at this position; the due pass uses it.
    void RemoveAt(std::size_t index);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

  private:
    void CountId(int id, int delta);

    std::vector<std::unique_ptr<MarvendEvent>> items_;
    // How many items carry each non-negative identifier, and a bit per identifier that is in use,
    // so the smallest free one is found without searching the list once per candidate.
    std::array<std::uint16_t, kIdCount> idUseCount_{};
    std::array<std::uint64_t, kIdCount / 64> idInUse_{};
};

}  // namespace marvend
