// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/edit_item_rules.h"
#include "app/main_window_core.h"
#include "modal_driver.h"
#include "model/display_line.h"
#include "ui/button_bar.h"
#include "ui/clock_icon.h"
#include "ui/event_dialog.h"
#include "ui/font_conversion.h"
#include "ui/icon_clock_window.h"
#include "ui/missed_items_dialog.h"
#include "ui/password_dialogs.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui/status_panes.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::AnswerMessageBox;
using testing_ui::MarvendUiTest;
using testing_ui::SeenMessage;
using testing_ui::WhenModalOf;

/// The menu bar as text: each menu's title, then its items ("-" for a separator).
QStringList MenuTexts(MainWindow& window) {
    // Each top-level action of the menu bar gives its menu's title, then that menu's entries in
    // order.
    QStringList texts;
    for (QAction* top : window.menuBar()->actions()) {
        texts << top->text();
        for (QAction* item : top->menu()->actions()) {
            // A separator has no text, so it is written as "-" and its position can be compared
            // like any entry.
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        }
    }
    return texts;
}

/// Fills the Edit dialog's date, time and text and presses OK.
void FillAndAccept(EventDialog* dialog, const QString& date, const QString& time,
                   const QString& text) {
    // Clicking OK runs the dialog's own checks. A bad entry keeps it open and raises a message
    // box, as the date tests below show.
    dialog->controls().edit(kDateEdit)->setText(date);
    dialog->controls().edit(kStartTimeEdit)->setText(time);
    dialog->controls().edit(kTextEdit)->setText(text);
    dialog->controls().button(kOkButton)->click();
}

QString LineText(const ScheduleListBox* list, int row) {
    // A line is the model's display string, its columns separated by tabs.
    return list->model()->index(row, 0).data().toString();
}

TEST_F(MarvendUiTest, MenusCarryTheirTextsMnemonicsAndSeparatorsInOrder) {
    Start();
    // "&" marks each mnemonic letter, and the text after a tab is the shortcut shown beside the
    // entry.
    const QStringList expected = {"&File",
                                  "&Open...",
                                  "&Close",
                                  "&Save",
                                  "Save &As...",
                                  "-",
                                  "Open &Group...",
                                  "Close Group",
                                  "Save Group",
                                  "Save Group As...",
                                  "-",
                                  "E&xit",
                                  "&Options",
                                  "&Add Item\tIns",
                                  "&Edit Item",
                                  "&Delete Item\tDel",
                                  "-",
                                  "Add Group Item",
                                  "Edit Group Item",
                                  "Delete Group Item",
                                  "&Settings",
                                  "Icon &Font",
                                  "-",
                                  "&Hide Icon",
                                  "&Delete After Execute",
                                  "Print &Log",
                                  "Display &Date",
                                  "Display &Group",
                                  "Load Files on &Startup",
                                  "&Notifications",
                                  "Start at &Login",
                                  "Run &Missed Items...",
                                  "-",
                                  "Icon Always On &Top",
                                  "&Help",
                                  "&Contents\tF1",
                                  "-",
                                  "&About Marvend"};
    EXPECT_EQ(MenuTexts(window()), expected);
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend"));
}

TEST_F(MarvendUiTest, MenuStatesFollowTheRulesAndPromptsShowWhileHighlighted) {
    Start();
    // Enabled and checked states are set when a menu is about to open, so every menu is refreshed
    // first.
    for (QMenu* menu : window().menus()) {
        window().RefreshMenu(menu);
    }
    // Nothing is selected and no group is loaded at start, so these commands are off.
    EXPECT_FALSE(window().action(CommandId::EditItem)->isEnabled());
    EXPECT_FALSE(window().action(CommandId::CloseGroup)->isEnabled());
    EXPECT_FALSE(window().action(CommandId::DisplayGroup)->isEnabled());
    EXPECT_TRUE(window().action(CommandId::Open)->isEnabled());
    // These check marks come from the fixture's starting settings.
    EXPECT_TRUE(window().action(CommandId::DisplayDate)->isChecked());
    EXPECT_TRUE(window().action(CommandId::LoadOnStartup)->isChecked());
    EXPECT_FALSE(window().action(CommandId::PrintLog)->isChecked());
    EXPECT_FALSE(window().area()->buttonBar()->groupCheckBox()->isEnabled());

    StatusPanes* panes = window().area()->statusPanes();
    EXPECT_EQ(panes->PaneText(StatusPanes::kPromptPane), QStringLiteral("Ready"));
    // hover() emits the action's hovered signal, which the window turns into a prompt in the
    // prompt pane.
    window().action(CommandId::Open)->hover();
    EXPECT_EQ(panes->PaneText(StatusPanes::kPromptPane),
              QStringLiteral("Open an existing private schedule"));
    // The group and supervisor panes stay empty while neither mode is on.
    EXPECT_EQ(panes->PaneText(StatusPanes::kGroupPane), QString());
    EXPECT_EQ(panes->PaneText(StatusPanes::kSupervisorPane), QString());
    // The date pane shows the fixture clock's date.
    EXPECT_EQ(panes->PaneText(StatusPanes::kDatePane), QStringLiteral("03/05/26"));
    EXPECT_EQ(panes->PaneText(StatusPanes::kTimePane),
              QString::fromStdString(FormatClockTime(clock_.now, state().use24Hour, true)));

    // Print Log toggles its check mark and writes its key.
    window().action(CommandId::PrintLog)->trigger();
    EXPECT_TRUE(state().printLog);
    EXPECT_TRUE(window().action(CommandId::PrintLog)->isChecked());
}

TEST_F(MarvendUiTest, ItemAddedThroughTheDialogShowsItsLineAndEditDeleteFollowTheSelection) {
    Start();
    ButtonBar* bar = window().area()->buttonBar();
    EXPECT_FALSE(bar->editButton()->isEnabled());
    EXPECT_FALSE(bar->deleteButton()->isEnabled());

    // The handler is registered before the click because the dialog blocks in its own loop until
    // closed.
    WhenModalOf<EventDialog>([this](EventDialog* dialog) {
        // Add mode starts at the clock's time and date.
        EXPECT_EQ(dialog->controls().edit(kStartTimeEdit)->text(),
                  QString::fromStdString(FormatTimeEntry(clock_.now, state().use24Hour)));
        EXPECT_EQ(dialog->controls().edit(kDateEdit)->text(), QStringLiteral("03/05/26"));
        // "10:15p" is a short form of the time entry that the dialog accepts.
        FillAndAccept(dialog, "03/06/26", "10:15p", "xterm -e top");
    });
    bar->addButton()->click();

    ScheduleListBox* list = window().area()->privateListBox();
    ASSERT_EQ(list->model()->rowCount(), 1);
    ASSERT_EQ(state().privateList.size(), 1u);
    // The box shows exactly the line DisplayLine builds from the stored item.
    EXPECT_EQ(LineText(list, 0),
              QString::fromStdString(DisplayLine(state().privateList.at(0), state().use24Hour)));
    EXPECT_TRUE(LineText(list, 0).startsWith(QStringLiteral("03/06/26\t")));
    // With no repeat chosen, the third column reads "(One Day Only)".
    EXPECT_TRUE(LineText(list, 0).endsWith(QStringLiteral("\t(One Day Only)\txterm -e top")));
    EXPECT_TRUE(state().privateModified);

    // Selecting the line enables Edit and Delete; Delete (the key) removes it.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(state().privateListBox.GetCurSel(), 0);
    EXPECT_TRUE(bar->editButton()->isEnabled());
    EXPECT_TRUE(bar->deleteButton()->isEnabled());

    // Editing re-sorts the line and leaves nothing selected.
    WhenModalOf<EventDialog>([](EventDialog* dialog) {
        EXPECT_EQ(dialog->controls().edit(kTextEdit)->text(), QStringLiteral("xterm -e top"));
        // There is only one line, so re-sorting cannot be seen here, but the choice is still
        // cleared after the edit.
        FillAndAccept(dialog, "01/02/26", "8:00a", "xclock");
    });
    window().RunCommand(CommandId::EditItem);
    ASSERT_EQ(list->model()->rowCount(), 1);
    EXPECT_TRUE(LineText(list, 0).endsWith(QStringLiteral("xclock")));
    EXPECT_EQ(state().privateListBox.GetCurSel(), ListBoxModel::kNone);
    EXPECT_FALSE(bar->editButton()->isEnabled());

    // The window must be active and the list focused for the Delete key click to reach the list.
    QApplication::setActiveWindow(&window());
    list->setFocus();
    // Choosing through the model alone is enough to enable the Delete button again.
    state().privateListBox.SetCurSel(0);
    EXPECT_TRUE(bar->deleteButton()->isEnabled());
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(state().privateList.empty());
    EXPECT_FALSE(bar->deleteButton()->isEnabled());
}

TEST_F(MarvendUiTest, TheDialogRefusesABadDateWithTheApplicationNameAsCaption) {
    Start();
    SeenMessage seen;
    WhenModalOf<EventDialog>([&seen](EventDialog* dialog) {
        // The message box opens inside the dialog's modal loop, so its answer is registered inside
        // the dialog's handler. It records the caption and text in seen, then runs the callback
        // while the box is up.
        AnswerMessageBox(&seen, [dialog] {
            // Still open with the entry as typed; cancel it.
            EXPECT_EQ(dialog->controls().edit(kDateEdit)->text(), QStringLiteral("13/45/26"));
            dialog->reject();
        });
        FillAndAccept(dialog, "13/45/26", "9:00a", "x");
    });
    window().RunCommand(CommandId::AddItem);
    // The message caption is the lowercase application name, unlike the window title "Marvend".
    EXPECT_EQ(seen.caption, QStringLiteral("marvend"));
    EXPECT_EQ(seen.text, QStringLiteral("Invalid Date"));
    EXPECT_TRUE(state().privateList.empty());
}

TEST_F(MarvendUiTest, TheDialogRefusesADateTheFileCannotHoldAndSaysWhy) {
    Start();
    SeenMessage seen;
    WhenModalOf<EventDialog>([&seen](EventDialog* dialog) {
        AnswerMessageBox(&seen, [dialog] { dialog->reject(); });
        // A single-digit month is accepted, so only the year's range makes this date fail, and the
        // message adds why.
        FillAndAccept(dialog, "1/19/38", "9:00a", "x");
    });
    window().RunCommand(CommandId::AddItem);
    EXPECT_EQ(seen.text, QStringLiteral("Invalid Date\n\nA schedule file holds only times from 1 "
                                        "January 1970 to 19 January 2038, 03:14 UTC."));
    EXPECT_TRUE(state().privateList.empty());
}

TEST_F(MarvendUiTest, EnablingRulesOfTheDialogFollowTheClicks) {
    Start();
    WhenModalOf<EventDialog>([](EventDialog* dialog) {
        const EventDialogControls& c = dialog->controls();
        // All three start disabled, because an added item has no repeat and no "Other" action.
        EXPECT_FALSE(c.control(kSundayBox)->isEnabled());
        EXPECT_FALSE(c.control(kRepeatMinutesEdit)->isEnabled());
        EXPECT_FALSE(c.control(kOtherCombo)->isEnabled());
        // Daily/Weekly turns on the day boxes.
        c.radio(kDailyWeeklyRadio)->click();
        EXPECT_TRUE(c.control(kSundayBox)->isEnabled());
        // Repeat Every turns on the end time.
        c.checkBox(kRepeatEveryBox)->click();
        EXPECT_TRUE(c.control(kEndTimeEdit)->isEnabled());
        // The Other action enables its combo and disables Test and Browse.
        c.radio(kOtherRadio)->click();
        EXPECT_TRUE(c.control(kOtherCombo)->isEnabled());
        EXPECT_FALSE(c.control(kTestButton)->isEnabled());
        EXPECT_FALSE(c.control(kBrowseButton)->isEnabled());
        // The Message action enables Test but disables the Normal radio.
        c.radio(kMessageRadio)->click();
        EXPECT_TRUE(c.control(kTestButton)->isEnabled());
        EXPECT_FALSE(c.control(kNormalRadio)->isEnabled());
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
    EXPECT_TRUE(state().privateList.empty());
}

TEST_F(MarvendUiTest, PasswordDialogsGateGroupChangesAndTheGroupListShowsAndHides) {
    Start();
    // Cancelled password: no item dialog, no supervisor mode.
    WhenModalOf<PasswordSetDialog>([](PasswordSetDialog* dialog) { dialog->reject(); });
    window().RunCommand(CommandId::AddGroupItem);
    EXPECT_FALSE(state().supervisor);
    EXPECT_FALSE(state().groupMode);

    // A new password twice, then the item: the group list appears with its line.
    WhenModalOf<PasswordSetDialog>([](PasswordSetDialog* dialog) {
        dialog->passwordEdit()->setText(QStringLiteral("Secret"));
        dialog->reenterEdit()->setText(QStringLiteral("Secret"));
        // The item dialog opens only after the password dialog is accepted, so its handler is
        // registered from inside the password handler, before the Return.
        WhenModalOf<EventDialog>(
            [](EventDialog* item) { FillAndAccept(item, "03/07/26", "7:00a", "group job"); });
        // Return in the re-enter field accepts the password dialog.
        QTest::keyClick(dialog->reenterEdit(), Qt::Key_Return);
    });
    window().RunCommand(CommandId::AddGroupItem);
    EXPECT_TRUE(state().supervisor);
    EXPECT_TRUE(state().groupMode);
    ScheduleListBox* group = window().area()->groupListBox();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isVisible());
    ASSERT_EQ(group->model()->rowCount(), 1);
    EXPECT_TRUE(LineText(group, 0).endsWith(QStringLiteral("group job")));
    StatusPanes* panes = window().area()->statusPanes();
    EXPECT_EQ(panes->PaneText(StatusPanes::kGroupPane), QStringLiteral("GROUP"));
    EXPECT_EQ(panes->PaneText(StatusPanes::kSupervisorPane), QStringLiteral("SUPERVISOR"));
    QCheckBox* display = window().area()->buttonBar()->groupCheckBox();
    EXPECT_TRUE(display->isEnabled());
    EXPECT_TRUE(display->isChecked());
    // Both lists have the same height, the private one above.
    EXPECT_EQ(window().area()->privateListBox()->height(), group->height());
    EXPECT_LT(window().area()->privateListBox()->geometry().bottom(), group->geometry().top());

    // The check box hides the group list; the private list takes the whole area again.
    display->click();
    EXPECT_EQ(window().area()->groupListBox(), nullptr);
    EXPECT_FALSE(state().displayGroup);
    EXPECT_FALSE(display->isChecked());
    EXPECT_EQ(state().activeList, kPrivateListActive);
    // Checking again rebuilds the box from the group list, with its one line.
    display->click();
    ASSERT_NE(window().area()->groupListBox(), nullptr);
    EXPECT_EQ(window().area()->groupListBox()->model()->rowCount(), 1);
}

TEST_F(MarvendUiTest, MinimisingShowsTheIconClockWithTheDateInTheTitle) {
    Start();
    window().showMinimized();
    // The state change has to be handled by the event loop before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(window().minimisedState());
    EXPECT_TRUE(window().iconClock()->isVisible());
    // The icon clock shows the fixture clock's 9:30 with no leading zero, and the title adds the
    // month and day.
    EXPECT_EQ(window().iconClock()->text(), QStringLiteral("9:30"));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend - 03/05"));
    // Restoring from outside hides the icon clock and puts the plain title back.
    window().ShowNormalFromOutside();
    QApplication::processEvents();
    EXPECT_FALSE(window().iconClock()->isVisible());
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Marvend"));
}

TEST_F(MarvendUiTest, TheWindowIconShowsTheCurrentMinuteWhileTheWindowIsOpen) {
    Start();
    // Moving the clock to 9:47 and ticking the core changes the minute. RefreshStates then redraws
    // the window icon.
    clock_.now = FromLocal(2026, 3, 5, 9, 47, 5);
    app_->core().OnClockTick();
    window().RefreshStates();
    const QFont font = FontFromLogical(state().iconLogFont);
    // Images are compared at 32 pixels against an icon drawn with the same font, which is
    // converted from the stored logical font.
    EXPECT_EQ(window().windowIcon().pixmap(32).toImage(),
              IconClockIcon(font, QStringLiteral("9:47")).pixmap(32).toImage());
    EXPECT_NE(window().windowIcon().pixmap(32).toImage(),
              IconClockIcon(font, QStringLiteral("9:30")).pixmap(32).toImage());
}

TEST_F(MarvendUiTest, TheStatusPanesStayApartInTheSmallestWindow) {
    Start();
    // Even at 40 by 40 no two panes may overlap, and the time pane must end inside the bar.
    window().resize(40, 40);
    QApplication::processEvents();
    StatusPanes* panes = window().area()->statusPanes();
    // The pane ids run in order from the prompt pane to the time pane, so each pane is compared
    // with the next one.
    for (int pane = StatusPanes::kPromptPane; pane < StatusPanes::kTimePane; ++pane) {
        EXPECT_LT(panes->pane(pane)->geometry().right(), panes->pane(pane + 1)->geometry().left())
            << pane;
    }
    EXPECT_LE(panes->pane(StatusPanes::kTimePane)->geometry().right(), panes->width());
    EXPECT_GT(window().area()->privateListBox()->height(), 0);
}

TEST_F(MarvendUiTest, HideIconHidesWindowAndClockAndAlwaysOnTopKeepsTheClockAbove) {
    Start();
    window().action(CommandId::AlwaysOnTop)->trigger();
    EXPECT_TRUE(state().alwaysOnTop);
    EXPECT_TRUE(window().action(CommandId::AlwaysOnTop)->isChecked());
    EXPECT_TRUE(window().iconClock()->alwaysOnTop());
    window().action(CommandId::HideIcon)->trigger();
    EXPECT_TRUE(state().hideIcon);
    // Each toggle writes its key to MARVEND.INI in the home folder straight away, so the file
    // holds both settings without a save.
    std::ifstream ini(HomeFile("MARVEND.INI"));
    const std::string written((std::istreambuf_iterator<char>(ini)), {});
    EXPECT_NE(written.find("AlwaysOnTop=YES"), std::string::npos) << written;
    EXPECT_NE(written.find("HideIcon=YES"), std::string::npos) << written;

    window().showMinimized();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(window().minimisedState());
    // With Hide Icon on, minimising hides the window itself and shows no icon clock.
    EXPECT_FALSE(window().isVisible());
    EXPECT_FALSE(window().iconClock()->isVisible());
    // What a second start does.
    window().ShowNormalFromOutside();
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isMinimized());
    EXPECT_FALSE(window().minimisedState());
}

TEST_F(MarvendUiTest, StartAtLoginFollowsTheAutostartEntryAndRunMissedItemsSetsTheLimit) {
    Start();
    QAction* login = window().action(CommandId::StartAtLogin);
    ASSERT_TRUE(login->isCheckable());
    EXPECT_FALSE(login->isChecked());
    // Checking the entry writes an autostart file at the path the fixture's autostart object
    // reports.
    login->trigger();
    EXPECT_TRUE(login->isChecked());
    EXPECT_TRUE(std::filesystem::exists(autostart_->entryPath()));
    // The desktop's own settings remove the entry: the check mark follows when the menu opens.
    std::filesystem::remove(autostart_->entryPath());
    for (QMenu* menu : window().menus()) {
        window().RefreshMenu(menu);
    }
    EXPECT_FALSE(login->isChecked());

    WhenModalOf<MissedItemsDialog>([](MissedItemsDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Run Missed Items"));
        // Off is the default, and the minutes box is enabled only while the late option is chosen.
        EXPECT_TRUE(dialog->offButton()->isChecked());
        EXPECT_FALSE(dialog->minutesBox()->isEnabled());
        // The click lands 5 pixels in from the left, halfway down the button.
        QTest::mouseClick(dialog->lateButton(), Qt::LeftButton, {},
                          QPoint(5, dialog->lateButton()->height() / 2));
        EXPECT_TRUE(dialog->minutesBox()->isEnabled());
        // Selecting all first makes the typed "90" replace the box's value instead of adding to
        // it.
        dialog->minutesBox()->selectAll();
        QTest::keyClicks(dialog->minutesBox(), QStringLiteral("90"));
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    window().action(CommandId::RunMissedItems)->trigger();
    EXPECT_EQ(state().catchUpMinutes, 90);
    // The limit is read back from the settings file on disk as well as from the state.
    EXPECT_EQ(ReadSettings(app_->settingsPaths()).catchUpMinutes, 90);
}

}  // namespace
}  // namespace marvend
