// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/edit_item_rules.h"
#include "app/group_display.h"
#include "modal_driver.h"
#include "model/display_line.h"
#include "ui/button_bar.h"
#include "ui/event_dialog.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;
using testing_ui::WhenModalOf;

/// Items "item 1" to "item N", one a day from March 1st, so the lines sort in that order.
void AddItems(MarvendEventList& list, int count, const std::string& prefix = "item ") {
    // Item i starts at 9:00 on March i, so the list's date order matches the numbering.
    for (int i = 1; i <= count; ++i) {
        EventFields fields;
        fields.start = FromLocal(2026, 3, i, 9, 0, 0);
        fields.text = prefix + std::to_string(i);
        list.AddItem(std::make_unique<MarvendEvent>(fields));
    }
}

/// The event texts of the list box's lines, top to bottom, joined by commas.
std::string Events(const ScheduleListBox* list) {
    QStringList events;
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        // section(-1) keeps what follows the last tab, which is the event text for the lines these
        // tests make, since their texts hold no tab.
        events << list->model()->index(row, 0).data().toString().section(QLatin1Char('\t'), -1);
    }
    return events.join(QLatin1Char(',')).toStdString();
}

QPoint LineCentre(const ScheduleListBox* list, int row) {
    // The rect is in viewport coordinates, which is what ClickLine needs for its click on the
    // viewport.
    return list->visualRect(list->model()->index(row, 0)).center();
}

void ClickLine(ScheduleListBox* list, int row) {
    // The click goes to the viewport, not the list box, because an item view takes its mouse input
    // there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, LineCentre(list, row));
}

class ListSelectionTest : public MarvendUiTest {
  protected:
    // Items go straight into the event list, and FillListBox then loads them into the box model.
    // The window is made active so that key clicks reach the list, and RefreshStates brings the
    // buttons up to date after the fill.
    void StartWithPrivateItems(int count) {
        Start();
        AddItems(state().privateList, count);
        FillListBox(state().privateList, state().privateListBox, state().use24Hour);
        QApplication::setActiveWindow(&window());
        window().RefreshStates();
    }

    /// Nothing chosen anywhere: not in the model, not in the view, no focus frame on a line,
    /// and the commands that act on a selection are disabled.
    void ExpectNothingSelected(const ScheduleListBox* list, const ListBoxModel& model) {
        // Each level is checked separately: the ListBoxModel's own choice, the view's selection,
        // and the current index, whose validity decides the focus frame.
        EXPECT_EQ(model.GetCurSel(), ListBoxModel::kNone);
        EXPECT_TRUE(list->selectionModel()->selectedIndexes().isEmpty());
        EXPECT_FALSE(list->currentIndex().isValid());
        ButtonBar* bar = window().area()->buttonBar();
        EXPECT_FALSE(bar->editButton()->isEnabled());
        EXPECT_FALSE(bar->deleteButton()->isEnabled());
    }

    ScheduleListBox* privateList() { return window().area()->privateListBox(); }
};

// A click chooses row 2 ("item 3"). Del removes just that line and chooses no neighbour in its
// place.
TEST_F(ListSelectionTest, DelRemovesTheClickedLineAndASecondDelRemovesNothing) {
    StartWithPrivateItems(5);
    ScheduleListBox* list = privateList();
    ClickLine(list, 2);
    EXPECT_EQ(state().privateListBox.GetCurSel(), 2);
    EXPECT_TRUE(window().area()->buttonBar()->deleteButton()->isEnabled());

    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Events(list), "item 1,item 2,item 4,item 5");
    ExpectNothingSelected(list, state().privateListBox);

    // Nothing the user chose is left: Del, the Delete button and Edit do nothing.
    QTest::keyClick(list, Qt::Key_Delete);
    QTest::mouseClick(window().area()->buttonBar()->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(window().action(CommandId::EditItem)->isEnabled());
    EXPECT_EQ(state().privateList.size(), 4u);
    EXPECT_EQ(Events(list), "item 1,item 2,item 4,item 5");
}

TEST_F(ListSelectionTest, ArrowKeysChooseTheLineDelRemoves) {
    StartWithPrivateItems(5);
    ScheduleListBox* list = privateList();
    ClickLine(list, 0);
    // Two Downs from row 0 reach row 2, the same line the click test deletes.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(state().privateListBox.GetCurSel(), 2);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(Events(list), "item 1,item 2,item 4,item 5");
    ExpectNothingSelected(list, state().privateListBox);
    // A key press after the deletion chooses a line again, and only then Del acts.
    QTest::keyClick(list, Qt::Key_Down);
    // After the Down, the model's choice and the view's selection must name the same row.
    EXPECT_EQ(state().privateListBox.GetCurSel(),
              list->selectionModel()->selectedIndexes().value(0).row());
    EXPECT_NE(state().privateListBox.GetCurSel(), ListBoxModel::kNone);
}

// A double-click on row 1 edits "item 2". Its new date, March 9, sorts it after "item 5" (March
// 5), so the order becomes 1,3,4,5,2.
TEST_F(ListSelectionTest, AfterAnEditThatResortsItsLineNothingIsSelected) {
    StartWithPrivateItems(5);
    ScheduleListBox* list = privateList();
    // The handler is registered before the double-click because the dialog runs its own modal
    // loop, and the handler has to act inside it.
    WhenModalOf<EventDialog>([](EventDialog* dialog) {
        EXPECT_EQ(dialog->controls().edit(kTextEdit)->text(), QStringLiteral("item 2"));
        dialog->controls().edit(kDateEdit)->setText(QStringLiteral("03/09/26"));
        dialog->controls().button(kOkButton)->click();
    });
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, LineCentre(list, 1));
    EXPECT_EQ(Events(list), "item 1,item 3,item 4,item 5,item 2");
    ExpectNothingSelected(list, state().privateListBox);
    // With nothing selected after the edit, Del leaves all five items.
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(state().privateList.size(), 5u);
}

TEST_F(ListSelectionTest, EnterOnTheChosenLineEditsItAndDoesNothingWithoutOne) {
    StartWithPrivateItems(5);
    ScheduleListBox* list = privateList();
    QString edited;
    WhenModalOf<EventDialog>([&edited](EventDialog* dialog) {
        edited = dialog->controls().edit(kTextEdit)->text();
        dialog->reject();
    });
    ClickLine(list, 3);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edited, QStringLiteral("item 4"));

    // With nothing chosen Enter opens nothing.
    state().privateListBox.SetCurSel(ListBoxModel::kNone);
    edited.clear();
    bool opened = false;
    WhenModalOf<EventDialog>(
        [&opened](EventDialog* dialog) {
            opened = true;
            dialog->reject();
        },
        10);
    QTest::keyClick(list, Qt::Key_Return);
    // Waiting 100 ms gives a dialog time to appear if Enter had opened one, so the false flag
    // means none came.
    QTest::qWait(100);
    EXPECT_FALSE(opened);
}

TEST_F(ListSelectionTest, TheGroupListDeletesOnlyTheClickedLine) {
    Start();
    AddItems(state().privateList, 2, "private ");
    FillListBox(state().privateList, state().privateListBox, state().use24Hour);
    // Both flags are set by hand before DisplayGroup so that the group list box is shown.
    state().groupMode = true;
    state().supervisor = true;
    AddItems(state().groupList, 5, "group ");
    window().RunCommand(CommandId::DisplayGroup);
    QApplication::setActiveWindow(&window());
    ScheduleListBox* group = window().area()->groupListBox();
    ASSERT_NE(group, nullptr);

    ClickLine(group, 2);
    // A click in the group list makes it the active list, and the Delete button then acts on it.
    EXPECT_EQ(state().activeList, kGroupListActive);
    EXPECT_EQ(state().groupListBox->GetCurSel(), 2);
    QPushButton* remove = window().area()->buttonBar()->deleteButton();
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(Events(group), "group 1,group 2,group 4,group 5");
    ExpectNothingSelected(group, *state().groupListBox);
    // A second Delete with nothing chosen removes nothing from either list: the group keeps 4
    // items and the private list keeps 2.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(state().groupList.size(), 4u);
    EXPECT_EQ(state().privateList.size(), 2u);

    // A click in the private list takes the selection there; the group list shows none.
    ClickLine(privateList(), 1);
    EXPECT_EQ(state().activeList, kPrivateListActive);
    EXPECT_EQ(state().privateListBox.GetCurSel(), 1);
    EXPECT_TRUE(group->selectionModel()->selectedIndexes().isEmpty());
    EXPECT_EQ(state().groupListBox->GetCurSel(), ListBoxModel::kNone);
}

}  // namespace
}  // namespace marvend
