// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "modal_driver.h"
#include "model/display_line.h"
#include "ui/event_dialog.h"
#include "ui/icon_clock_window.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"
#include "ui/status_panes.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;
using testing_ui::WhenModalOf;

// Gives an empty QString when Qt provides no accessible interface for the object.
QString NameOf(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible != nullptr ? accessible->text(QAccessible::Name) : QString();
}

TEST_F(MarvendUiTest, ScreenReadersFindNamesRolesAndLinesWithoutTabs) {
    Start();
    EventFields fields;
    // The expected accessible line below, "03/06/26, 21:07", comes from this start time.
    fields.start = FromLocal(2026, 3, 6, 21, 7, 0);
    fields.text = "backup";
    state().privateList.AddItem(std::make_unique<MarvendEvent>(fields));
    // Fills the private list box from the list so that row 0 exists.
    FillListBox(state().privateList, state().privateListBox, true);

    ScheduleArea* area = window().area();
    EXPECT_EQ(NameOf(area->privateListBox()), QStringLiteral("Private Schedule"));
    // The accessible text joins date, time, the repeat description and the text with ", ", so a
    // screen reader gets no tab characters.
    EXPECT_EQ(area->privateListBox()->model()->index(0, 0).data(Qt::AccessibleTextRole),
              QStringLiteral("03/06/26, 21:07, (One Day Only), backup"));
    const QStringList paneNames = {"Status", "Group", "Supervisor", "Date", "Time"};
    for (int pane = 0; pane < paneNames.size(); ++pane) {
        EXPECT_EQ(NameOf(area->statusPanes()->pane(pane)), paneNames[pane]);
    }
    EXPECT_EQ(NameOf(window().iconClock()), QStringLiteral("Clock"));

    QStringList editNames;
    int radioButtons = 0;
    int radios = 0;
    // The handler reads the names while the dialog is shown modally, then rejects it so that
    // RunCommand can return.
    WhenModalOf<EventDialog>([&](EventDialog* dialog) {
        const EventDialogControls& c = dialog->controls();
        for (const int id : {kDateEdit, kStartTimeEdit, kRepeatMinutesEdit, kEndTimeEdit, kTextEdit,
                             kWorkingDirEdit}) {
            editNames << NameOf(c.edit(id));
        }
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
            ++radios;
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(radio);
            // Every radio button must report the RadioButton role; the count of matches is
            // compared with the total afterwards.
            radioButtons += accessible->role() == QAccessible::RadioButton ? 1 : 0;
        }
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
    EXPECT_EQ(editNames, QStringList({"Date", "Time", "Repeat every minutes", "Until",
                                      "Command line or message", "Working directory"}));
    // Makes sure the equality below cannot pass just because no radio buttons were found.
    EXPECT_GT(radios, 0);
    EXPECT_EQ(radioButtons, radios);
}

}  // namespace
}  // namespace marvend
