// SPDX-License-Identifier: MIT
#include "model/list_box_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvend {
namespace {

std::vector<std::string> Texts(const ListBoxModel& box) {
    // Copies the line texts in display order so whole contents can be compared at once.
    std::vector<std::string> texts;
    for (const auto& line : box.lines()) {
        texts.push_back(line.text);
    }
    return texts;
}

class RecordingListener : public ListBoxListener {
  public:
    void LineInserted(int index) override { Record('+', index); }
    void LineRemoved(int index) override { Record('-', index); }
    void LineDataChanged(int index) override { Record('d', index); }
    void ContentReset() override { events.push_back("reset"); }
    void SelectionChanged(int index) override { Record('s', index); }
    std::vector<std::string> events;

  private:
    // Each notice becomes its kind letter followed by the index, such as "+0" or "s-1";
    // ContentReset carries no index and is recorded as "reset".
    void Record(char kind, int index) {
        std::string event(1, kind);
        event += std::to_string(index);
        events.push_back(event);
    }
};

TEST(ListBoxModel, KeepsLinesSortedByTextWithoutRegardToCase) {
    ListBoxModel box;
    // AddString returns the index where the line landed; the order is by text, not by time, so
    // "10:00 AM" sorts before "9:30 AM" because '1' is less than '9'.
    EXPECT_EQ(box.AddString("03/05/93\t9:30 AM"), 0);
    EXPECT_EQ(box.AddString("01/15/94\t1:00 PM"), 0);
    EXPECT_EQ(box.AddString("03/05/93\t10:00 AM"), 1);
    box.AddString("b");
    box.AddString("A");
    box.AddString("a");  // equal to "A": goes after it
    EXPECT_EQ(Texts(box), (std::vector<std::string>{"01/15/94\t1:00 PM", "03/05/93\t10:00 AM",
                                                    "03/05/93\t9:30 AM", "A", "a", "b"}));
}

TEST(ListBoxModel, CompareTextFoldsOnlyAsciiLettersAndOrdersBytesUnsigned) {
    EXPECT_EQ(ListBoxModel::CompareText("ABC", "abc"), 0);
    EXPECT_LT(ListBoxModel::CompareText("abc", "ABCD"), 0);
    EXPECT_LT(ListBoxModel::CompareText("Z", "\xC4"), 0);  // high bytes after ASCII
    // Folding letters to lower case puts '_' (0x5F) before 'a' (0x61), although it comes after 'A'
    // (0x41) when bytes are compared unfolded.
    EXPECT_LT(ListBoxModel::CompareText("_", "A"), 0);     // letters compare as lower case
}

TEST(ListBoxModel, DataBelongsToItsLineAndOutOfRangeIndexesAreRefused) {
    ListBoxModel box;
    box.SetItemData(box.AddString("b"), 2);
    // "a" sorts before "b" and is inserted at 0, so the data set earlier moves with "b" to index
    // 1.
    box.SetItemData(box.AddString("a"), -7);
    EXPECT_EQ(box.GetItemData(0), -7);
    EXPECT_EQ(box.GetItemData(1), 2);
    // With two lines, index 2 is out of range: SetItemData fails, reads give 0 or empty text, and
    // DeleteString gives kNone instead of the remaining count.
    EXPECT_FALSE(box.SetItemData(2, 5));
    EXPECT_EQ(box.GetItemData(5), 0);
    EXPECT_EQ(box.GetItemData(-1), 0);
    EXPECT_EQ(box.GetText(9), "");
    EXPECT_EQ(box.DeleteString(2), ListBoxModel::kNone);
    // DeleteString returns the number of lines left, here 1.
    EXPECT_EQ(box.DeleteString(0), 1);
    EXPECT_EQ(box.GetItemData(0), 2);
}

TEST(ListBoxModel, SelectionFollowsItsLineUntilThatLineGoes) {
    ListBoxModel box;
    box.AddString("m");
    box.AddString("x");
    EXPECT_EQ(box.SetCurSel(1), 1);  // "x"
    box.AddString("a");              // before it
    // An insert before the selected line moves the selection index up by one, so it stays on "x".
    EXPECT_EQ(box.GetCurSel(), 2);
    box.AddString("z");  // after it
    EXPECT_EQ(box.GetCurSel(), 2);
    box.DeleteString(0);
    EXPECT_EQ(box.GetCurSel(), 1);
    EXPECT_EQ(box.GetText(box.GetCurSel()), "x");
    box.DeleteString(1);
    // Deleting the selected line clears the selection; an out-of-range SetCurSel also returns
    // kNone.
    EXPECT_EQ(box.GetCurSel(), ListBoxModel::kNone);
    EXPECT_EQ(box.SetCurSel(7), ListBoxModel::kNone);
    box.SetCurSel(0);
    box.ResetContent();
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetCurSel(), ListBoxModel::kNone);
}

TEST(ListBoxModel, TellsItsListenerEveryChange) {
    ListBoxModel box;
    RecordingListener listener;
    box.SetListener(&listener);
    box.SetItemData(box.AddString("b"), 1);
    box.AddString("a");
    box.SetCurSel(1);
    box.SetCurSel(1);  // no change, no notice
    box.DeleteString(1);
    box.ResetContent();
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"+0", "d0", "+0", "s1", "-1", "s-1", "reset"}));
}

TEST(ListBoxModel, AddingManyLinesAtOnceEqualsAddingThemOneByOne) {
    const std::vector<ListBoxModel::Line> old = {{"b", 1}, {"B", 2}, {"d", 3}, {"m", 4}};
    // The new lines repeat old texts, vary case and include an empty text, so the placement of
    // lines that compare equal must match.
    const std::vector<ListBoxModel::Line> fresh = {{"z", 10}, {"b", 11}, {"A", 12}, {"a", 13},
                                                   {"D", 14}, {"c", 15}, {"", 16},  {"b", 17}};
    ListBoxModel oneByOne;
    ListBoxModel atOnce;
    for (const auto& line : old) {
        oneByOne.SetItemData(oneByOne.AddString(line.text), line.data);
        atOnce.SetItemData(atOnce.AddString(line.text), line.data);
    }
    oneByOne.SetCurSel(2);  // "d"
    atOnce.SetCurSel(2);
    for (const auto& line : fresh) {
        oneByOne.SetItemData(oneByOne.AddString(line.text), line.data);
    }
    RecordingListener listener;
    atOnce.SetListener(&listener);
    atOnce.AddLines(fresh);

    ASSERT_EQ(atOnce.GetCount(), oneByOne.GetCount());
    for (int i = 0; i < atOnce.GetCount(); ++i) {
        EXPECT_EQ(atOnce.GetText(i), oneByOne.GetText(i)) << i;
        EXPECT_EQ(atOnce.GetItemData(i), oneByOne.GetItemData(i)) << i;
    }
    EXPECT_EQ(atOnce.GetCurSel(), oneByOne.GetCurSel());
    EXPECT_EQ(atOnce.GetText(atOnce.GetCurSel()), "d");
    // AddLines sends a single reset and then the selection's new index: sorted, the lines are "",
    // A, a, b, B, b, b, c, d, D, m, z, so "d" moves from 2 to 8.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"reset", "s8"}));
}

}  // namespace
}  // namespace marvend
