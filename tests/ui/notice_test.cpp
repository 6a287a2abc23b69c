// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <cstdio>
#include <fstream>

#include "app/main_window_core.h"
#include "files/file_messages.h"
#include "storage/schedule_file.h"
#include "ui/qt_ui_host.h"
#include "ui_fixture.h"

namespace marvend {
namespace {

using testing_ui::MarvendUiTest;

/// The notices on the screen now.
QList<QMessageBox*> OpenNotices() {
    QList<QMessageBox*> notices;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        // Matching on the object name leaves out any other message box, and the visibility check
        // leaves out a notice that is closed but not yet deleted.
        if (box != nullptr && box->objectName() == QStringLiteral("marvendNotice") &&
            box->isVisible()) {
            notices << box;
        }
    }
    return notices;
}

TEST_F(MarvendUiTest, ANoticeIsShownAndLeftAndGoesWhenClosed) {
    Start();
    // The Stop icon is expected to come out as QMessageBox::Critical on the shown box.
    app_->host().ShowNotice("File error", "Cannot open group file for refresh", MessageIcon::Stop);
    // Returned at once: nothing modal is open, the notice waits on its own.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QList<QMessageBox*> notices = OpenNotices();
    ASSERT_EQ(notices.size(), 1);
    // The QPointer turns null once the box is destroyed, so the self-deletion can be checked later
    // without touching a dangling pointer.
    QPointer<QMessageBox> notice = notices.front();
    EXPECT_EQ(notice->windowTitle(), QStringLiteral("File error"));
    EXPECT_EQ(notice->text(), QStringLiteral("Cannot open group file for refresh"));
    EXPECT_EQ(notice->icon(), QMessageBox::Critical);
    EXPECT_FALSE(notice->isModal());

    notice->button(QMessageBox::Ok)->click();
    QApplication::processEvents();
    // Deferred deletions are sent by hand so that a deleteLater posted while the notice closed has
    // run before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(notice.isNull()) << "a closed notice deletes itself";
}

// A group share gone while nobody is at the desk: the refresh notice stays open and every
// later minute's item is launched in its own minute.
TEST_F(MarvendUiTest, AnOpenRefreshNoticeHoldsNoMinuteBack) {
    const std::string group = HomeFile("GROUP.MVD");
    {
        std::string bytes;
        ASSERT_TRUE(WriteSchedule(bytes, ScheduleKind::GroupKind, MarvendEventList()).ok());
        std::ofstream(group, std::ios::binary) << bytes;
    }
    // A refresh rate of 1 is set so that ticks one minute apart reach the group refresh, which
    // then finds the file gone.
    std::ofstream(HomeFile("MARVEND.INI")) << "[Settings]\nGroupRefreshRate=1\n";
    Start({group});
    ASSERT_TRUE(state().groupMode);
    for (int minute = 31; minute <= 35; ++minute) {
        EventFields fields;
        fields.start = FromLocal(2026, 3, 5, 9, minute, 0);
        fields.text = "job-" + std::to_string(minute);
        // Five private items are due at 9:31 through 9:35, each with a text that names its minute.
        state().privateList.AddItem(std::make_unique<MarvendEvent>(fields));
    }
    // The group file is removed after start, so the next refresh cannot open it; std::remove
    // returns 0 on success.
    ASSERT_EQ(std::remove(group.c_str()), 0);

    for (int minute = 31; minute <= 35; ++minute) {
        // Each tick falls two seconds into its minute. For minute 33, the clock reads 9:33:02,
        // three launches are expected in all, and the last one is job-33. A missed or doubled
        // launch would change the count.
        clock_.now = FromLocal(2026, 3, 5, 9, minute, 2);
        app_->core().OnClockTick();
        QApplication::processEvents();
        ASSERT_EQ(launcher_.launches.size(), static_cast<std::size_t>(minute - 30));
        EXPECT_EQ(launcher_.launches.back().text, "job-" + std::to_string(minute));
    }
    const QList<QMessageBox*> notices = OpenNotices();
    // Exactly one notice is expected, though the group file is missing at every tick after the
    // first failure.
    ASSERT_EQ(notices.size(), 1) << "the outage is told once and the notice stays open";
    EXPECT_EQ(notices.front()->text().toStdString(), kCannotOpenGroupFileForRefresh);
    notices.front()->close();
}

}  // namespace
}  // namespace marvend
