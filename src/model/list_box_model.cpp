// SPDX-License-Identifier: MIT
#include "model/list_box_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace marvend {

namespace {

unsigned char FoldCase(unsigned char c) {
    // Only ASCII A-Z are folded. Bytes of 0x80 and above compare as plain unsigned values, so
    // non-ASCII letters keep their case order.
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

}  // namespace

// Compares byte by byte on the common length, then puts the shorter text first. For example, "abc"
// against "ABD" gives -1 (c < d), "ab" against "ABC" gives -1, and "AB" against "ab" gives 0.
int ListBoxModel::CompareText(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = FoldCase(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldCase(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    if (a.size() == b.size()) {
        return 0;
    }
    return a.size() < b.size() ? -1 : 1;
}

int ListBoxModel::AddString(std::string text) {
    // After every line that compares equal, so lines of equal text keep the order they came in.
    const auto place = std::upper_bound(lines_.begin(), lines_.end(), text,
                                        [](const std::string& value, const Line& line) {
                                            // The comparator takes the value first, so upper_bound
                                            // finds the first line strictly greater. With lines
                                            // "a", "B", "b", "c", adding "b" lands at index 3,
                                            // after both equal lines.
                                            return CompareText(value, line.text) < 0;
                                        });
    const int index = static_cast<int>(place - lines_.begin());
    lines_.insert(place, Line{std::move(text), 0});
    // A line inserted at or before the selected index pushes the selected line down by one.
    // Adjusting the index keeps the same line selected.
    if (selection_ != kNone && index <= selection_) {
        ++selection_;
    }
    if (listener_ != nullptr) {
        listener_->LineInserted(index);
    }
    return index;
}

void ListBoxModel::AddLines(std::vector<Line> lines) {
    const auto before = [](const Line& a, const Line& b) {
        return CompareText(a.text, b.text) < 0;
    };
    // A stable sort keeps new lines of equal text in the order given. This matches calling
    // AddString for each in turn.
    std::stable_sort(lines.begin(), lines.end(), before);
    std::vector<Line> merged;
    merged.reserve(lines_.size() + lines.size());
    // A new line goes after every old line that compares equal, as AddString places it.
    auto fresh = lines.begin();
    int newSelection = kNone;
    for (std::size_t old = 0; old < lines_.size(); ++old) {
        // The strict "before" test holds back a new line that equals the old one until after it.
        // This is what puts new lines after old equal ones.
        while (fresh != lines.end() && before(*fresh, lines_[old])) {
            merged.push_back(std::move(*fresh++));
        }
        // The selected old line's index is recorded at the moment it is copied. That value is its
        // position in the merged vector.
        if (static_cast<int>(old) == selection_) {
            newSelection = static_cast<int>(merged.size());
        }
        merged.push_back(std::move(lines_[old]));
    }
    // Whatever new lines remain compare equal to or greater than every old line, so they go at the
    // end.
    std::move(fresh, lines.end(), std::back_inserter(merged));
    lines_ = std::move(merged);
    // When nothing was selected, both values are kNone and no SelectionChanged is sent.
    const bool selectionMoved = newSelection != selection_;
    selection_ = newSelection;
    if (listener_ != nullptr) {
        // ContentReset comes first, so the listener has reread the lines before it hears the new
        // selected index.
        listener_->ContentReset();
        if (selectionMoved) {
            listener_->SelectionChanged(selection_);
        }
    }
}

bool ListBoxModel::SetItemData(int index, std::int32_t data) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    // Data takes no part in the ordering, so changing it never moves the line.
    lines_[static_cast<std::size_t>(index)].data = data;
    if (listener_ != nullptr) {
        listener_->LineDataChanged(index);
    }
    return true;
}

std::int32_t ListBoxModel::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) {
        return 0;
    }
    return lines_[static_cast<std::size_t>(index)].data;
}

int ListBoxModel::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) {
        return kNone;
    }
    lines_.erase(lines_.begin() + index);
    const int oldSelection = selection_;
    if (selection_ == index) {
        selection_ = kNone;
    } else if (selection_ > index) {
        --selection_;
    }
    if (listener_ != nullptr) {
        listener_->LineRemoved(index);
        if (oldSelection == index) {
            listener_->SelectionChanged(kNone);
        }
    }
    return GetCount();
}

void ListBoxModel::ResetContent() {
    lines_.clear();
    selection_ = kNone;
    // The listener hears only ContentReset, even when a line was selected before.
    if (listener_ != nullptr) {
        listener_->ContentReset();
    }
}

const std::string& ListBoxModel::GetText(int index) const {
    // A function-local static lets a reference be returned for a bad index. A reference to a real
    // line stays usable only until lines_ next changes.
    static const std::string kEmpty;
    if (index < 0 || index >= GetCount()) {
        return kEmpty;
    }
    return lines_[static_cast<std::size_t>(index)].text;
}

int ListBoxModel::SetCurSel(int index) {
    const int newSelection = (index >= 0 && index < GetCount()) ? index : kNone;
    // The listener is told only when the selection really changes. Selecting the already selected
    // line, or clearing an empty selection, sends nothing.
    if (newSelection != selection_) {
        selection_ = newSelection;
        if (listener_ != nullptr) {
            listener_->SelectionChanged(selection_);
        }
    }
    return selection_;
}

}  // namespace marvend
