// SPDX-License-Identifier: MIT
#include "model/marvend_event_list.h"

#include <bit>
#include <utility>

namespace marvend {

namespace {
// A function-local static is built on the first call, so fileVersion and SetFileVersion share one
// string that exists before either of them first touches it.
std::string& FileVersionStorage() {
    static std::string version;
    return version;
}
}  // namespace

const std::string& fileVersion() {
    return FileVersionStorage();
}
void SetFileVersion(std::string version) {
    FileVersionStorage() = std::move(version);
}

MarvendEventList::~MarvendEventList() {
    ClearItems();
}

MarvendEventList::MarvendEventList(MarvendEventList&& other) noexcept {
    *this = std::move(other);
}

// The target's items are destroyed and its counts zeroed before the swap, so `other` ends up empty
// with all counts and bits at zero; moving a list into itself changes nothing.
MarvendEventList& MarvendEventList::operator=(MarvendEventList&& other) noexcept {
    if (this != &other) {
        ClearItems();
        std::swap(items_, other.items_);
        std::swap(idUseCount_, other.idUseCount_);
        std::swap(idInUse_, other.idInUse_);
    }
    return *this;
}

void MarvendEventList::CountId(int id, int delta) {
    if (id < 0 || id >= kIdCount) {
        return;
    }
    idUseCount_[id] = static_cast<std::uint16_t>(idUseCount_[id] + delta);
    // The bit for `id` sits at position id % 64 of word id / 64; for example, id 130 is bit 2 of
    // word 2. The bit is kept set exactly while the count for that id is non-zero.
    const std::uint64_t bit = std::uint64_t{1} << (id % 64);
    if (idUseCount_[id] == 0) {
        idInUse_[id / 64] &= ~bit;
    } else {
        idInUse_[id / 64] |= bit;
    }
}

int MarvendEventList::NextFreeId() const {
    for (std::size_t word = 0; word < idInUse_.size(); ++word) {
        if (idInUse_[word] != ~std::uint64_t{0}) {
            // countr_one counts the set bits below the lowest clear one, so it gives the lowest
            // free id in the word. For example, if word 1 is ...0111, the result is 64 + 3 = 67.
            return static_cast<int>(word * 64) + std::countr_one(idInUse_[word]);
        }
    }
    return kIdCount;
}

int MarvendEventList::AddItem(std::unique_ptr<MarvendEvent> item) {
    const int id = NextFreeId();
    if (id >= kIdCount) {
        return -1;
    }
    // The cast is lossless because NextFreeId returned a value below kIdCount, which is 32768.
    item->m_id = static_cast<std::int16_t>(id);
    AppendWithId(std::move(item));
    return id;
}

void MarvendEventList::AppendWithId(std::unique_ptr<MarvendEvent> item) {
    CountId(item->m_id, +1);
    items_.push_back(std::move(item));
}

MarvendEvent* MarvendEventList::FindItem(int id) const {
    for (const auto& item : items_) {
        if (item->m_id == id) {
            return item.get();
        }
    }
    return nullptr;
}

void MarvendEventList::DeleteItem(int id) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->m_id == id) {
            RemoveAt(i);
            return;
        }
    }
}

void MarvendEventList::RemoveAt(std::size_t index) {
    // The count is lowered while the item still exists, because erase destroys the item along with
    // its id.
    CountId(items_[index]->m_id, -1);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void MarvendEventList::ClearItems() {
    // Each item is reset in turn so the items are destroyed first to last. Clearing the vector
    // then only drops the empty pointers.
    for (auto& item : items_) {
        item.reset();
    }
    items_.clear();
    idUseCount_.fill(0);
    idInUse_.fill(0);
}

}  // namespace marvend
