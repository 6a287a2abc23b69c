// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/edit_item_rules.h"
#include "app/main_window_core.h"
#include "modal_driver.h"
#include "model/display_line.h"
#include "ui/event_dialog.h"
#include "ui/message_window.h"
#include "ui/missed_items_dialog.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;
using testing_ui::WhenModalOf;

/// The visible message windows.
QList<MessageWindow*> MessageWindows() {
    // Only visible MessageWindow top-level widgets are kept, since a closed one may not be deleted
    // yet.
    QList<MessageWindow*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<MessageWindow*>(top); message && message->isVisible()) {
            windows << message;
        }
    }
    return windows;
}

/// A message window that fires while a dialog is open comes up active, is not blocked by the
/// dialog, and its OK closes it while the dialog stays open.
void CloseTheMessageWithItsOk(QWidget* openDialog, const QString& text) {
    const QList<MessageWindow*> windows = MessageWindows();
    ASSERT_EQ(windows.size(), 1);
    // A QPointer turns null once the window is deleted, which is how the test tells that OK closed
    // it.
    QPointer<MessageWindow> message = windows.first();
    EXPECT_EQ(message->message(), text);
    // Having no parent, the message is not a child of the open dialog.
    EXPECT_EQ(message->parentWidget(), nullptr) << "a top-level window of its own";
    EXPECT_TRUE(QTest::qWaitForWindowActive(message.data()));
    // Through the window system, which drops input to windows a modal dialog blocks.
    const QPushButton* ok = message->findChild<QPushButton*>();
    // The click goes through the QWindow, so the window system's blocking of input under a modal
    // dialog applies. A direct widget click would bypass that.
    QTest::mouseClick(message->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      ok->mapTo(message.data(), ok->rect().center()));
    // Deferred deletes are run now, so a window closed with deleteLater is already gone when the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(message.isNull()) << "its OK took the click";
    EXPECT_TRUE(openDialog->isVisible());
}

TEST_F(MarvendUiTest, AMessageDueWhileTheEditDialogIsOpenTakesItsOkAtOnce) {
    Start();
    EventFields due;
    // Due at 9:31, a minute past the fixture clock's 9:30, so it fires only when the clock is
    // moved inside the dialog.
    due.start = FromLocal(2026, 3, 5, 9, 31, 0);
    due.action = static_cast<std::uint16_t>(ActionKind::Message);
    due.text = "Stand up";
    state().privateList.AddItem(std::make_unique<MarvendEvent>(due));

    bool dialogStillOpen = false;
    WhenModalOf<EventDialog>([&](EventDialog* dialog) {
        // Window modality blocks only the dialog's parent window, not a new top-level message
        // window.
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        clock_.now = due.start;
        // Setting the clock to the due time and ticking the core fires the message while the
        // dialog's modal loop runs.
        app_->core().OnClockTick();
        CloseTheMessageWithItsOk(dialog, QStringLiteral("Stand up"));
        dialogStillOpen = dialog->isVisible();
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
    EXPECT_TRUE(dialogStillOpen);
}

TEST_F(MarvendUiTest, TestButtonsMessageTakesItsOkOverTheDialogAndAQuestion) {
    Start();
    WhenModalOf<EventDialog>([](EventDialog* dialog) {
        const EventDialogControls& c = dialog->controls();
        c.radio(kMessageRadio)->click();
        c.edit(kTextEdit)->setText(QStringLiteral("Tea"));
        // Test shows the message text at once, without saving an item.
        c.button(kTestButton)->click();
        CloseTheMessageWithItsOk(dialog, QStringLiteral("Tea"));

        // Nor does a question on top of the dialog block a message.
        WhenModalOf<QMessageBox>([dialog](QMessageBox* box) {
            EXPECT_EQ(box->parentWidget(), dialog) << "the question sits above the dialog";
            dialog->controls().button(kTestButton)->click();
            CloseTheMessageWithItsOk(box, QStringLiteral("Tea"));
            // After the question closes the item dialog stays open, since the date was refused, so
            // it is rejected.
            box->button(QMessageBox::Ok)->click();
        });
        c.edit(kDateEdit)->setText(QStringLiteral("13/45/26"));
        c.button(kOkButton)->click();
        dialog->reject();
    });
    window().RunCommand(CommandId::AddItem);
}

TEST_F(MarvendUiTest, AMessageDueWhileRunMissedItemsIsOpenTakesItsOkAtOnce) {
    Start();
    EventFields due;
    due.start = FromLocal(2026, 3, 5, 9, 31, 0);
    due.action = static_cast<std::uint16_t>(ActionKind::Message);
    due.text = "Stand up";
    state().privateList.AddItem(std::make_unique<MarvendEvent>(due));

    WhenModalOf<MissedItemsDialog>([&](MissedItemsDialog* dialog) {
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        // Run Missed Items gets the same check as the Edit dialog: a due message fires through its
        // window-modal loop and takes its OK at once.
        clock_.now = due.start;
        app_->core().OnClockTick();
        CloseTheMessageWithItsOk(dialog, QStringLiteral("Stand up"));
        dialog->reject();
    });
    window().action(CommandId::RunMissedItems)->trigger();
}

}  // namespace
}  // namespace marvend
