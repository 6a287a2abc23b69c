// SPDX-License-Identifier: MIT
#include "model/display_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/calendar_time.h"

namespace marvend {
namespace {

MarvendEvent Item(CalendarTime start, std::uint16_t repeatEvery, std::uint16_t repeatMode,
                  std::uint16_t action, std::string text) {
    // Item passes the start time twice and fixes the other arguments, so each case varies only the
    // start, repeat value, repeat mode, action and text.
    return MarvendEvent(start, repeatEvery, 15, start, repeatMode, action, kShowNormal, 0,
                        std::move(text), "");
}

TEST(DisplayLine, BuildsItsFourColumnsInBothClockModes) {
    const CalendarTime morning = FromLocal(1993, 3, 5, 9, 30, 0);
    const CalendarTime evening = FromLocal(1993, 3, 5, 21, 7, 0);
    const CalendarTime afterMidnight = FromLocal(1993, 3, 5, 0, 15, 0);
    const CalendarTime afterNoon = FromLocal(1993, 3, 5, 13, 5, 0);
    struct Case {
        MarvendEvent item;
        bool use24Hour;
        std::string line;
    } cases[] = {
        {Item(morning, 1, 1, 0, "notepad.exe"), false,
         "03/05/93\t9:30 AM\t(Repeat Daily/Weekly)\tnotepad.exe"},
        {Item(morning, 1, 1, 0, "notepad.exe"), true,
         "03/05/93\t09:30\t(Repeat Daily/Weekly)\tnotepad.exe"},
        {Item(evening, 0, 0, 1, "Go home"), true, "03/05/93\t21:07\t(One Day Only)\tGo home"},
        {Item(afterMidnight, 0, 2, 0, "x"), false, "03/05/93\t12:15 AM\t(Monthly)\tx"},
        {Item(afterNoon, 0, 2, 0, "x"), false, "03/05/93\t1:05 PM\t(Monthly)\tx"},
        {Item(afterNoon, 0, 2, 0, "x"), true, "03/05/93\t13:05\t(Monthly)\tx"},
        // An unknown day rule leaves out the mode text and the closing parenthesis.
        {Item(morning, 0, 7, 1, "hello"), true, "03/05/93\t09:30\t(hello"},
        // Only a repeat flag of exactly 1 counts.
        {Item(morning, 2, 0, 1, "m"), true, "03/05/93\t09:30\t(One Day Only)\tm"},
        {Item(morning, 0, 0, 2, "ignored"), true,
         "03/05/93\t09:30\t(One Day Only)\tRestart Windows"},
        {Item(morning, 0, 0, 3, "ignored"), true, "03/05/93\t09:30\t(One Day Only)\tReboot System"},
        {Item(morning, 0, 0, 9, "odd action"), true, "03/05/93\t09:30\t(One Day Only)\todd action"},
        // No local breakdown: empty date and time columns.
        {Item(kInvalidTime, 0, 0, 1, "lost"), false, "\t\t(One Day Only)\tlost"},
    };
    // Columns are date, clock time, the repeat text in parentheses and the item text, joined by
    // tabs: repeat value 1 gives "Repeat Daily/Weekly", otherwise mode 0 gives "One Day Only" and
    // mode 2 "Monthly"; actions 2 and 3 replace the text, while 0, 1 and 9 show it.
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayLine(c.item, c.use24Hour), c.line);
    }
}

TEST(DisplayLine, KeepsALongTextWhole) {
    const std::string text(400, 'x');
    const std::string line =
        DisplayLine(Item(FromLocal(1993, 3, 5, 9, 30, 0), 0, 0, 1, text), true);
    // The text column is not cut short, so all 400 characters follow the third tab.
    EXPECT_EQ(line, "03/05/93\t09:30\t(One Day Only)\t" + text);
}

TEST(DisplayLine, LinesLeadBackToTheirItemsThroughTheirData) {
    MarvendEventList list;
    // AddItem gives identifiers in order of addition, 0 and then 1, while AppendWithId keeps the
    // -2 set beforehand.
    list.AddItem(std::make_unique<MarvendEvent>(
        Item(FromLocal(1993, 3, 5, 9, 30, 0), 0, 0, 1, "later in the list, first on screen")));
    list.AddItem(
        std::make_unique<MarvendEvent>(Item(FromLocal(1994, 1, 15, 9, 30, 0), 0, 0, 1, "second")));
    auto negative =
        std::make_unique<MarvendEvent>(Item(FromLocal(1993, 4, 1, 8, 0, 0), 0, 0, 1, "n"));
    negative->m_id = -2;
    list.AppendWithId(std::move(negative));

    ListBoxModel box;
    box.AddString("zzz old line");
    // FillListBox adds lines without clearing the box; the box sorts by text, so 01/15/94 comes
    // first, then 03/05/93 and 04/01/93, with "zzz old line" last.
    FillListBox(list, box, true);
    ASSERT_EQ(box.GetCount(), 4);  // the old line stays
    EXPECT_EQ(box.GetText(0).substr(0, 8), "01/15/94");
    EXPECT_EQ(box.GetItemData(0), 1);
    EXPECT_EQ(box.GetItemData(1), 0);
    // Line data is wider than the 16-bit identifier, and -2 comes back as -2, not as 65534.
    EXPECT_EQ(box.GetItemData(2), -2);  // widened with its sign
    EXPECT_EQ(box.GetText(3), "zzz old line");

    // With no line selected there is no identifier.
    EXPECT_EQ(SelectedItemId(box), std::nullopt);
    box.SetCurSel(2);
    EXPECT_EQ(SelectedItemId(box), -2);
    box.SetCurSel(0);
    ASSERT_EQ(SelectedItemId(box), 1);
    EXPECT_EQ(list.FindItem(*SelectedItemId(box))->m_text, "second");
}

TEST(DisplayLine, LineDataGivesItsLow16BitsAsASignedIdentifier) {
    // Only the low 16 bits count, read as signed: 0x00010003 drops its high half and gives 3, and
    // 0x0000FFFE gives -2.
    EXPECT_EQ(ItemIdOfLineData(5), 5);
    EXPECT_EQ(ItemIdOfLineData(-1), -1);
    EXPECT_EQ(ItemIdOfLineData(0x00010003), 3);
    EXPECT_EQ(ItemIdOfLineData(0x0000FFFE), -2);
}

}  // namespace
}  // namespace marvend
