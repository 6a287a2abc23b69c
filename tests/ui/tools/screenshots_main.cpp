// SPDX-License-Identifier: MIT
// Draws the README's pictures: the main window with both schedules and the Edit Schedule Item
// dialog, from sample schedules at a fixed time. Run under Xvfb by scripts/screenshots.sh.
//
// With "--desktop" it shows the window on the display server it runs on instead: under X11 (with
// a window manager) it takes the whole screen, then the screen's corner with the icon clock of
// the minimised window; under Wayland, where a program cannot take the screen, it prints "shown"
// and waits for a line on standard input while the compositor takes the picture.

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iostream>

#include "app/command_ids.h"
#include "model/calendar_time.h"
#include "model/clock.h"
#include "model/marvend_event_list.h"
#include "storage/schedule_file.h"
#include "ui/event_dialog.h"
#include "ui/main_window.h"
#include "ui/marvend_app.h"
#include "ui/schedule_area.h"
#include "ui/schedule_list_box.h"

namespace marvend {
namespace {

class FixedClock final : public Clock {
  public:
    CalendarTime Now() const override { return FromLocal(2026, 3, 5, 9, 41, 0); }
};

struct Sample {
    int month, day, hour, minute;
    std::uint16_t repeatEvery, repeatMinutes, repeatMode, action;
    std::uint8_t weekdays;
    const char* text;
};

bool WriteSample(const std::string& path, ScheduleKind kind, std::initializer_list<Sample> items) {
    MarvendEventList list;
    for (const Sample& s : items) {
        const CalendarTime start = FromLocal(2026, s.month, s.day, s.hour, s.minute, 0);
        const CalendarTime until = FromLocal(2026, s.month, s.day, 17, 0, 0);
        list.AddItem(std::make_unique<MarvendEvent>(start, s.repeatEvery, s.repeatMinutes, until,
                                                    s.repeatMode, s.action, kShowNormal, s.weekdays,
                                                    s.text, std::string()));
    }
    std::string bytes;
    if (!WriteSchedule(bytes, kind, list).ok()) {
        return false;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return true;
}

bool Save(const QPixmap& picture, const QString& path) {
    if (!picture.save(path)) {
        std::cerr << "cannot write " << path.toStdString() << '\n';
        return false;
    }
    std::cout << "wrote " << path.toStdString() << '\n';
    return true;
}

/// The window as the desktop shows it: see the file's comment.
int ShowOnDesktop(MainWindow& window, const QDir& out) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::cerr << "the window was not shown\n";
        return 1;
    }
    QTest::qWait(500);
    if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
        std::cout << "shown" << std::endl;
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    bool ok = Save(screen->grabWindow(0), out.filePath(QStringLiteral("x11-desktop.png")));
    window.showMinimized();
    QTest::qWait(500);
    const QRect corner(0, screen->geometry().height() - 120, 240, 120);
    ok = Save(screen->grabWindow(0, corner.x(), corner.y(), corner.width(), corner.height()),
              out.filePath(QStringLiteral("x11-icon-clock.png"))) &&
         ok;
    return ok ? 0 : 1;
}

}  // namespace
}  // namespace marvend

int main(int argc, char** argv) {
    using namespace marvend;
    setenv("TZ", "PST8PDT", 1);
    tzset();
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    QTemporaryDir home;
    const std::string privatePath = home.filePath(QStringLiteral("work.mvd")).toStdString();
    const std::string groupPath = home.filePath(QStringLiteral("office.mvd")).toStdString();
    const bool written =
        WriteSample(privatePath, ScheduleKind::PrivateKind,
                    {{3, 5, 9, 30, 0, 0, 1, 0, 0x3E, "xterm -e htop"},
                     {3, 5, 12, 15, 0, 0, 0, 1, 0, "Lunch with the design team"},
                     {3, 6, 8, 0, 1, 30, 1, 0, 0x3E, "\"/opt/backup tools/sync\" --quiet"},
                     {3, 1, 18, 0, 0, 0, 2, 1, 0, "Pay the rent"},
                     {3, 9, 7, 45, 0, 0, 0, 0, 0, "firefox https://example.org/news"}}) &&
        WriteSample(groupPath, ScheduleKind::GroupKind,
                    {{3, 5, 16, 45, 0, 0, 1, 1, 0x20, "Weekly report is due at five"},
                     {3, 2, 23, 0, 0, 0, 1, 3, 0x01, ""},
                     {3, 5, 10, 0, 1, 15, 1, 0, 0x3E, "/usr/local/bin/sync-shared"}});
    if (!written) {
        std::cerr << "cannot write the sample schedules\n";
        return 1;
    }
    std::ofstream(home.filePath(QStringLiteral("MARVEND.INI")).toStdString())
        << "[Options]\nLoadOnStartup=NO\n";

    FixedClock clock;
    MarvendAppOptions options;
    options.configDirectory = home.path().toStdString();
    options.programPath = "marvend";
    options.clock = &clock;
    MarvendApp marvend(options);
    if (!marvend.Create({privatePath, groupPath}).ok) {
        return 1;
    }
    MainWindow& window = marvend.window();
    window.resize(720, 520);
    window.move(20, 20);
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--desktop")) {
        const int result = ShowOnDesktop(window, out);
        marvend.state().privateModified = false;
        marvend.state().groupModified = false;
        return result;
    }
    window.show();
    QApplication::processEvents();
    bool ok = Save(window.grab(), out.filePath(QStringLiteral("main-window.png")));

    // The Edit dialog on the second private line.
    marvend.state().privateListBox.SetCurSel(1);
    QTimer::singleShot(300, [&ok, &out] {
        if (auto* dialog = qobject_cast<EventDialog*>(QApplication::activeModalWidget())) {
            ok = Save(dialog->grab(), out.filePath(QStringLiteral("edit-item-dialog.png"))) && ok;
            dialog->reject();
        } else {
            ok = false;
        }
    });
    window.RunCommand(CommandId::EditItem);
    marvend.state().privateModified = false;
    marvend.state().groupModified = false;
    return ok ? 0 : 1;
}
