// SPDX-License-Identifier: MIT
// A tray that appears while the program runs on Wayland (a shell extension switched on, a panel
// started): the program's own tray item registers with it, is the clock, and restores the window.

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QTest>
#include <fstream>

#include "desktop/desktop_session.h"
#include "desktop/tray_standin.h"
#include "ui/status_notifier_item.h"
#include "ui/ui_fixture.h"

namespace marvend::testing_desktop {
namespace {

struct Picture {
    int width = 0;
    int height = 0;
    QByteArray argb;
};

QList<Picture> PicturesFrom(const QDBusArgument& argument) {
    QList<Picture> pictures;
    argument.beginArray();
    while (!argument.atEnd()) {
        Picture picture;
        argument.beginStructure();
        argument >> picture.width >> picture.height >> picture.argb;
        argument.endStructure();
        pictures << picture;
    }
    argument.endArray();
    return pictures;
}

class DesktopLateTrayTest : public testing_ui::MarvendUiTest {
  protected:
    void SetUp() override {
        SKIP_WITHOUT_DISPLAY_SERVER(false);
        if (!CurrentSession().lateTray || CurrentTrayStandin() == nullptr) {
            GTEST_SKIP() << "needs the private bus of --late-tray";
        }
        if (!OnWayland()) {
            GTEST_SKIP() << "on X11 the tray is looked for again each minute by Qt itself";
        }
        MarvendUiTest::SetUp();
        probe_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(CurrentTrayStandin()->address(), "late-tray-probe"));
    }

    void TearDown() override {
        probe_.reset();
        QDBusConnection::disconnectFromBus("late-tray-probe");
        if (CurrentTrayStandin() != nullptr) {
            CurrentTrayStandin()->Stop();
        }
        MarvendUiTest::TearDown();
    }

    /// Calls the program's item as a tray does; the answer, or an invalid message on no answer.
    QDBusMessage CallItem(const QString& interface, const QString& member,
                          const QVariantList& arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(window().statusItem()->serviceName(),
                                                           QStringLiteral("/StatusNotifierItem"),
                                                           interface, member);
        call.setArguments(arguments);
        // Answered by this very thread: wait with the event loop running.
        QDBusPendingCall pending = probe_->asyncCall(call);
        if (!WaitFor([&] { return pending.isFinished(); })) {
            return {};
        }
        return pending.reply();
    }

    QVariant ItemProperty(const char* name) {
        const QDBusMessage reply =
            CallItem(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                     {QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(name)});
        return reply.arguments().isEmpty()
                   ? QVariant()
                   : reply.arguments().at(0).value<QDBusVariant>().variant();
    }

    QString ToolTipTitle() {
        const QDBusArgument tip = ItemProperty("ToolTip").value<QDBusArgument>();
        QString iconName;
        QString title;
        QString text;
        tip.beginStructure();
        tip >> iconName;
        PicturesFrom(tip);
        tip >> title >> text;
        tip.endStructure();
        return title;
    }

    bool Registrations(int count) {
        return WaitFor([count] {
            return CurrentTrayStandin()
                       ->calls()
                       .filter(QStringLiteral("RegisterStatusNotifierItem"))
                       .size() == count;
        });
    }

    QString Title() { return window().windowTitle(); }

    std::unique_ptr<QDBusConnection> probe_;
};

// The fixture's clock stands at 09:30 on 03/05/2026.
TEST_F(DesktopLateTrayTest, ATrayThatAppearsLaterGetsTheClockItemWhichRestoresTheWindow) {
    std::ofstream(HomeFile("MARVEND.INI")) << "[Options]\nLoadOnStartup=NO\n";
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    ASSERT_EQ(window().trayIcon(), nullptr);
    ASSERT_NE(window().statusItem(), nullptr);
    EXPECT_FALSE(window().statusItem()->shown());
    EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:30"));

    // The tray appears: the item registers with it, and the window behaves as with a tray.
    ASSERT_TRUE(CurrentTrayStandin()->Start());
    ASSERT_TRUE(Registrations(1)) << CurrentTrayStandin()->calls().join('\n').toStdString();
    EXPECT_EQ(CurrentTrayStandin()->calls().filter("RegisterStatusNotifierItem").at(0),
              QStringLiteral("RegisterStatusNotifierItem /StatusNotifierWatcher ") +
                  window().statusItem()->serviceName());
    ASSERT_TRUE(WaitFor([this] { return window().statusItem()->shown(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend"));
    EXPECT_EQ(ItemProperty("Id").toString(), QStringLiteral("io.github.marvend.Marvend"));
    EXPECT_EQ(ItemProperty("Category").toString(), QStringLiteral("ApplicationStatus"));
    EXPECT_EQ(ItemProperty("Status").toString(), QStringLiteral("Active"));
    EXPECT_EQ(ItemProperty("ItemIsMenu").toBool(), false);
    EXPECT_EQ(ToolTipTitle(), QStringLiteral("Marvend"));

    // The picture is the clock, ARGB in network byte order: its corner is the opaque red border.
    const QList<Picture> clock930 = PicturesFrom(ItemProperty("IconPixmap").value<QDBusArgument>());
    ASSERT_EQ(clock930.size(), 1);
    ASSERT_GT(clock930[0].width, 0);
    ASSERT_EQ(clock930[0].argb.size(), 4 * clock930[0].width * clock930[0].height);
    EXPECT_EQ(static_cast<uchar>(clock930[0].argb[0]), 0xff);
    EXPECT_GT(static_cast<uchar>(clock930[0].argb[1]), static_cast<uchar>(clock930[0].argb[3]));
    clock_.now += 60;
    app_->core().OnClockTick();
    window().RefreshStates();
    const QList<Picture> clock931 = PicturesFrom(ItemProperty("IconPixmap").value<QDBusArgument>());
    ASSERT_EQ(clock931.size(), 1);
    EXPECT_NE(clock931[0].argb, clock930[0].argb);

    // Minimised: the usual caption, also in the tooltip.
    window().showMinimized();
    ASSERT_TRUE(WaitFor([this] { return window().minimisedState(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05"));
    EXPECT_EQ(window().statusItem()->toolTip(), QStringLiteral("Marvend - 03/05"));
    // A click on the item shows the window normal, also one Weston's next configure has not
    // restored already: hidden, nothing else brings it back.
    window().hide();
    EXPECT_EQ(
        CallItem(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), {0, 0})
            .type(),
        QDBusMessage::ReplyMessage);
    EXPECT_TRUE(WaitFor([this] { return !window().minimisedState() && window().isVisible(); }));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window()));
    EXPECT_FALSE(window().isMinimized());
    EXPECT_EQ(Title(), QStringLiteral("Marvend"));

    // The panel that draws the items stops while its watcher stays: the title carries the clock;
    // it starts again: the item is shown again.
    CurrentTrayStandin()->SetHostRuns(false);
    EXPECT_TRUE(WaitFor([this] { return !window().statusItem()->shown(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:31"));
    CurrentTrayStandin()->SetHostRuns(true);
    EXPECT_TRUE(WaitFor([this] { return window().statusItem()->shown(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend"));

    // The tray goes: the title carries the clock again; it comes back: the item registers again.
    CurrentTrayStandin()->Stop();
    EXPECT_TRUE(WaitFor([this] { return !window().statusItem()->shown(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend - 03/05 9:31"));
    ASSERT_TRUE(CurrentTrayStandin()->Start());
    EXPECT_TRUE(Registrations(1));
    EXPECT_TRUE(WaitFor([this] { return window().statusItem()->shown(); }));
    EXPECT_EQ(Title(), QStringLiteral("Marvend"));
}

}  // namespace
}  // namespace marvend::testing_desktop
