// SPDX-License-Identifier: MIT
#include "model/marvend_event_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace marvend {
namespace {

// Builds a default event that carries only the given identifier, so tests can place chosen ids,
// including duplicates and negatives, through AppendWithId without the list assigning one.
std::unique_ptr<MarvendEvent> ItemWithId(int id) {
    auto item = std::make_unique<MarvendEvent>();
    item->m_id = static_cast<std::int16_t>(id);
    return item;
}

// Collects identifiers in the list's iteration order, which lets tests see whether a new item was
// appended at the end or put into a freed position.
std::vector<int> IdsInOrder(const MarvendEventList& list) {
    std::vector<int> ids;
    for (const auto& item : list) {
        ids.push_back(item->m_id);
    }
    return ids;
}

TEST(MarvendEvent, ConstructorsAndFields) {
    // The same ten values go through the struct constructor and the ten-argument constructor; both
    // must give back equal fields and neither assigns an id, so m_id stays -1.
    EventFields fields{100, 1, 15, 200, 1, 0, kShowIconized, 0x41, "notepad a.txt", "/tmp"};
    MarvendEvent item(fields);
    EXPECT_EQ(item.m_id, -1);
    EXPECT_EQ(item.GetFields(), fields);

    MarvendEvent same(100, 1, 15, 200, 1, 0, kShowIconized, 0x41, "notepad a.txt", "/tmp");
    EXPECT_EQ(same.GetFields(), fields);

    // SetFields replaces every field value but leaves m_id alone: the 7 set here is still there
    // afterwards.
    item.m_id = 7;
    EventFields changed = fields;
    changed.text = "other";
    changed.action = 1;
    item.SetFields(changed);
    EXPECT_EQ(item.m_id, 7);
    EXPECT_EQ(item.GetFields(), changed);

    // A default event has id -1 and empty text and working directory.
    MarvendEvent empty;
    EXPECT_EQ(empty.m_id, -1);
    EXPECT_TRUE(empty.m_text.empty());
    EXPECT_TRUE(empty.m_workingDir.empty());
}

TEST(MarvendEvent, HasWeekdayTestsOneBitPerDay) {
    MarvendEvent item;
    // Weekday n, counted 1 to 7, is bit n-1 of m_weekdays: 0x01 is bit 0, so day 1, and 0x40 is
    // bit 6, so day 7.
    item.m_weekdays = 0x01;  // Sunday
    EXPECT_TRUE(item.HasWeekday(1));
    EXPECT_FALSE(item.HasWeekday(2));
    item.m_weekdays = 0x40;  // Saturday
    EXPECT_TRUE(item.HasWeekday(7));
    EXPECT_FALSE(item.HasWeekday(1));
    // With every bit set, 0, 8 and -1 still answer false, so HasWeekday checks the day's range
    // rather than only testing a bit.
    item.m_weekdays = 0xFF;
    EXPECT_FALSE(item.HasWeekday(0));
    EXPECT_FALSE(item.HasWeekday(8));
    EXPECT_FALSE(item.HasWeekday(-1));
}

TEST(MarvendEvent, LocalBreakdownFollowsTheField) {
    MarvendEvent item;
    item.m_start = 0;
    // StartParts breaks m_start into local calendar parts; epoch 0 gives 1969 only where local
    // time is behind UTC, and -1 gives no parts at all, unlike 0.
    ASSERT_TRUE(item.StartParts());
    EXPECT_EQ(item.StartParts()->year, 1969);
    item.m_start = 741553200;
    ASSERT_TRUE(item.StartParts());
    EXPECT_EQ(item.StartParts()->year, 1993);
    item.m_start = -1;
    EXPECT_FALSE(item.StartParts());
}

TEST(MarvendEventList, NextFreeIdIsTheSmallestUnusedNumber) {
    // Each case is the ids present and the smallest unused non-negative id: {0,1,3} gives 2, {1,2}
    // gives 0, {0,0,1} gives 2 because duplicates count once, {-1,-5} gives 0 because negatives
    // never block, and {2,0,1} gives 3 because order does not matter.
    struct Case {
        std::vector<int> ids;
        int expected;
    } cases[] = {
        {{}, 0}, {{0, 1, 3}, 2}, {{1, 2}, 0}, {{0, 0, 1}, 2}, {{-1, -5}, 0}, {{2, 0, 1}, 3},
    };
    for (const auto& c : cases) {
        // A fresh list per case, so ids from one case never affect the next.
        MarvendEventList list;
        for (int id : c.ids) {
            list.AppendWithId(ItemWithId(id));
        }
        EXPECT_EQ(list.NextFreeId(), c.expected);
    }
}

TEST(MarvendEventList, AddItemReusesFreedIdentifiersAndAppends) {
    MarvendEventList list;
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), 0);
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), 1);
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), 2);
    // Deleting id 1 frees it; the next AddItem returns 1 but appends, so the order becomes 0, 2, 1
    // rather than 0, 1, 2.
    list.DeleteItem(1);
    EXPECT_EQ(IdsInOrder(list), (std::vector<int>{0, 2}));
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), 1);
    EXPECT_EQ(IdsInOrder(list), (std::vector<int>{0, 2, 1}));
}

TEST(MarvendEventList, DuplicateIdentifiersStayCountedUntilTheLastGoes) {
    MarvendEventList list;
    list.AppendWithId(ItemWithId(0));
    list.AppendWithId(ItemWithId(0));
    // Only one of the two items with id 0 is removed, and id 0 stays taken while the other
    // remains; a second DeleteItem frees it.
    list.DeleteItem(0);
    EXPECT_EQ(list.NextFreeId(), 1);  // the second item 0 is still there
    list.DeleteItem(0);
    EXPECT_EQ(list.NextFreeId(), 0);
}

TEST(MarvendEventList, FindAndDeleteTakeTheFirstMatch) {
    MarvendEventList list;
    auto first = ItemWithId(4);
    first->m_text = "first";
    auto second = ItemWithId(4);
    second->m_text = "second";
    list.AppendWithId(std::move(first));
    list.AppendWithId(std::move(second));
    // FindItem returns the first item in list order with that id, and nullptr when none has it.
    ASSERT_NE(list.FindItem(4), nullptr);
    EXPECT_EQ(list.FindItem(4)->m_text, "first");
    EXPECT_EQ(list.FindItem(5), nullptr);

    // Deleting an absent id changes nothing; deleting id 4 removes only the first match, leaving
    // "second".
    list.DeleteItem(9);
    EXPECT_EQ(list.size(), 2u);
    list.DeleteItem(4);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.FindItem(4)->m_text, "second");
}

TEST(MarvendEventList, ClearAndMoveKeepTheNumberingConsistent) {
    MarvendEventList list;
    list.AddItem(std::make_unique<MarvendEvent>());
    list.AddItem(std::make_unique<MarvendEvent>());
    // Moving carries the items and their numbering to the new list; the source is left empty and
    // hands out id 0 again.
    MarvendEventList moved(std::move(list));
    EXPECT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved.NextFreeId(), 2);
    EXPECT_EQ(list.NextFreeId(), 0);  // NOLINT(bugprone-use-after-move): the source is left empty
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), 0);
    // ClearItems frees every id, so numbering restarts at 0.
    moved.ClearItems();
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(moved.NextFreeId(), 0);
}

TEST(MarvendEventList, FullListRefusesANewItem) {
    MarvendEventList list;
    // Filling ids 0 to kIdCount-1 makes NextFreeId return kIdCount, one past the range; AddItem
    // then refuses with -1 and appends nothing.
    for (int id = 0; id < MarvendEventList::kIdCount; ++id) {
        list.AppendWithId(ItemWithId(id));
    }
    EXPECT_EQ(list.NextFreeId(), MarvendEventList::kIdCount);
    EXPECT_EQ(list.AddItem(std::make_unique<MarvendEvent>()), -1);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(MarvendEventList::kIdCount));
}

TEST(FileVersion, IsSharedText) {
    // fileVersion returns whatever SetFileVersion stored last, including empty text.
    SetFileVersion("2.0.0");
    EXPECT_EQ(fileVersion(), "2.0.0");
    SetFileVersion("");
    EXPECT_EQ(fileVersion(), "");
}

}  // namespace
}  // namespace marvend
