// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marvend {

/// Told about every change of a list box model, so a widget can mirror it without reading back.
class ListBoxListener {
  public:
    virtual ~ListBoxListener() = default;
    virtual void LineInserted(int index) = 0;
    virtual void LineRemoved(int index) = 0;
    virtual void LineDataChanged(int index) = 0;
    /// The lines changed wholesale (emptied, or many added at once); read them all again.
    virtual void ContentReset() = 0;
    virtual void SelectionChanged(int index) = 0;
};

/// One schedule list box as the flows see it: lines kept sorted by their text with a
/// case-insensitive comparison, each carrying 32 bits of data (the item's identifier), and at most
/// one selected line. Widgets only show this model; the flows never read a widget.
class ListBoxModel {
  public:
    /// The answer for "no such line" and "nothing selected".
    static constexpr int kNone = -1;

    struct Line {
        std::string text;
        std::int32_t data = 0;
    };

    /// Puts the line at its sorted place, after any line whose text compares equal, with data 0.
    /// Returns its index. The selected line stays selected (its index may move).
    int AddString(std::string text);
    /// Adds many lines, each with its data, with the same result as AddString and SetItemData for
    /// each in turn, in one sorted merge. The listener hears one ContentReset (and SelectionChanged
    /// when the selected line moved).
    void AddLines(std::vector<Line> lines);
    /// Sets the data of the line at `index`; false when there is no such line.
    bool SetItemData(int index, std::int32_t data);
    /// The data of the line at `index`; 0 when there is no such line.
    std::int32_t GetItemData(int index) const;
    /// Removes the line at `index`; returns how many lines are left, or kNone when there is no such
    /// line. Removing the selected line leaves nothing selected.
    int DeleteString(int index);
    /// Removes every line and the selection.
    void ResetContent();

    int GetCount() const { return static_cast<int>(lines_.size()); }
    /// The text of the line at `index`; empty when there is no such line.
    const std::string& GetText(int index) const;
    const std::vector<Line>& lines() const { return lines_; }

    /// The selected line's index, or kNone.
    int GetCurSel() const { return selection_; }
    /// Selects the line at `index`; kNone (or any index without a line) clears the selection.
    /// Returns the new selection.
    int SetCurSel(int index);

    /// The ordering of the lines: byte-wise, with ASCII letters compared without regard to case.
    /// Negative, zero or positive like strcmp.
    static int CompareText(std::string_view a, std::string_view b);

    /// At most one listener; null removes it. The model does not own it.
    void SetListener(ListBoxListener* listener) { listener_ = listener; }

  private:
    std::vector<Line> lines_;
    int selection_ = kNone;
    ListBoxListener* listener_ = nullptr;
};

}  // namespace marvend
