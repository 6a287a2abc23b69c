// SPDX-License-Identifier: MIT
#include "ui/list_columns.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "model/display_line.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;

// PlaceLinePieces cuts the line at its tabs and gives each piece a rect on the text's top edge.
// Piece 0 starts at text.left(), and piece i starts at text.left() plus columns[i-1]. Here that
// gives 10, 10+60=70, 10+120=130 and 10+260=270.
TEST(ListColumnsTest, APieceStartsAtItsColumnAndIsClippedWhereTheNextBegins) {
    const QRect text(10, 20, 400, 14);
    const std::vector<int> columns = {60, 120, 260};
    const std::vector<LinePiece> pieces = PlaceLinePieces(
        QStringLiteral("03/06/26\t12:15 PM\t(Repeat Daily/Weekly)\tbackup\t--quiet"), text,
        columns);
    ASSERT_EQ(pieces.size(), 4u);
    const int lefts[] = {10, 70, 130, 270};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].rect.left(), lefts[i]) << i;
        EXPECT_EQ(pieces[i].rect.top(), 20);
    }
    // The second piece stops a gap of 2 pixels before the third column at 10+120=130.
    // QRect::right() is left+width-1, so 130-2-1=127.
    EXPECT_EQ(pieces[1].rect.right(), 10 + 120 - 2 - 1) << "clipped before the next column";
    EXPECT_EQ(pieces[3].rect.right(), text.right()) << "the last runs to the line's end";
    // The line holds five tab-separated fields but only four pieces come out. Whatever follows the
    // third tab stays in the last piece, with its tab shown as a space.
    EXPECT_EQ(pieces[3].text, QStringLiteral("backup --quiet")) << "a tab in the item's text";

    // A repeat mode the program does not know leaves three pieces; the third runs on.
    const std::vector<LinePiece> three =
        PlaceLinePieces(QStringLiteral("03/06/26\t12:15 PM\t(notepad"), text, columns);
    // With two tabs there are only three pieces, so the third has no next column to clip it and
    // reaches text.right().
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[2].rect.right(), text.right());
}

// HeaderPlaces returns the x of each column header in the area's coordinates. The test checks that
// these line up with where the list box draws each column's text.
TEST_F(MarvendUiTest, EachColumnStartsAtItsHeaderAndHoldsItsWidestText) {
    Start();
    EventFields fields;
    fields.start = FromLocal(2026, 3, 6, 12, 15, 0);
    fields.repeatEvery = 1;
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
    fields.text = "backup";
    state().privateList.AddItem(std::make_unique<MarvendEvent>(fields));
    FillListBox(state().privateList, state().privateListBox, false);

    ScheduleArea* area = window().area();
    const ScheduleListBox* list = area->privateListBox();
    const std::vector<int> headers = area->HeaderPlaces(list);
    ASSERT_EQ(headers.size(), 4u);
    // The list's own x plus its text origin is where the first column's text begins inside the
    // area, so header 0 must be exactly there.
    const int origin = list->x() + list->TextOriginX();
    EXPECT_EQ(headers[0], origin);

    // Every piece of the line fits before the next column starts.
    const QString line = list->model()->index(0, 0).data().toString();
    const QStringList pieces = line.split(QLatin1Char('\t'));
    ASSERT_EQ(pieces.size(), 4);
    const QFontMetrics font(area->listFont());
    for (int i = 0; i < 3; ++i) {
        // Each later header sits at the origin plus the list's column offset, the same offsets
        // PlaceLinePieces adds to each piece.
        EXPECT_EQ(headers[static_cast<std::size_t>(i + 1)],
                  origin + list->columns()[static_cast<std::size_t>(i)]);
        // Strictly less: the text of every column of the one line must end before the next header
        // starts, so no two columns touch.
        EXPECT_LT(headers[static_cast<std::size_t>(i)] + font.horizontalAdvance(pieces[i]),
                  headers[static_cast<std::size_t>(i + 1)])
            << pieces[i].toStdString();
    }
    // The group list's columns sit under the same headers' places.
    state().groupMode = true;
    // With groupMode set, DisplayGroup creates the group list box, so its header places can be
    // compared with the private list's.
    window().RunCommand(CommandId::DisplayGroup);
    const ScheduleListBox* group = area->groupListBox();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(area->HeaderPlaces(group), headers);
}

}  // namespace
}  // namespace marvend
