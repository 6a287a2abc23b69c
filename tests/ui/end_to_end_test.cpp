// SPDX-License-Identifier: MIT
// The real marvend program, started as a person would start it, carries out a due command item.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <ctime>
#include <fstream>

#include "model/calendar_time.h"
#include "model/marvend_event.h"
#include "model/marvend_event_list.h"
#include "storage/schedule_file.h"
#include "support/dbus_standin.h"

namespace marvend {
namespace {

// Whether this file exists decides fake-time mode. Without it the tests wait for real minutes, and
// the downtime test is skipped.
constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

/// Waits until `path` exists, at most `milliseconds`.
bool WaitForFile(const QString& path, int milliseconds) {
    // Polls every 100 ms. The final check after the deadline catches a file that appeared during
    // the last sleep.
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(path)) {
            return true;
        }
        QThread::msleep(100);
    }
    return QFileInfo::exists(path);
}

// Gives an empty array when the file cannot be opened.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// With libfaketime the program starts ten seconds before a minute; without it, the test waits
/// for the next real minute. The start and the minute after it.
std::pair<CalendarTime, CalendarTime> StartAndDue(bool fakeTime) {
    // In fake-time mode the start is second 50 of the current minute; otherwise it is the real
    // time now. The due time is second 0 of the following minute, so 14:37:12 gives a start of
    // 14:37:50 and a due time of 14:38:00.
    CalendarTime start = Now();
    if (fakeTime) {
        const LocalTimeParts now = *ToLocal(Now());
        start = FromLocal(now.year, now.month, now.day, now.hour, now.minute, 50);
    }
    const LocalTimeParts begun = *ToLocal(start);
    return {start, FromLocal(begun.year, begun.month, begun.day, begun.hour, begun.minute + 1, 0)};
}

/// The environment of a real program over `home`, its clock starting at `start` when libfaketime
/// is there.
QProcessEnvironment Environment(const QString& home, CalendarTime start) {
    // MARVEND_HOME and XDG_RUNTIME_DIR both point at `home`, so the program's settings and runtime
    // files stay in the test directory. The offscreen platform means no display is needed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARVEND_HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (QFileInfo::exists(QString::fromLatin1(kFakeTimeLibrary))) {
        // The "@" stamp makes libfaketime start the clock at `start` and let it run on from there.
        // The monotonic clock is left real, so the program's timers and the test's waits run in
        // real time.
        char stamp[32];
        const std::time_t seconds = start;
        std::tm local{};
        localtime_r(&seconds, &local);
        std::strftime(stamp, sizeof stamp, "@%Y-%m-%d %H:%M:%S", &local);
        environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(kFakeTimeLibrary));
        environment.insert(QStringLiteral("FAKETIME"), QString::fromLatin1(stamp));
        environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    }
    return environment;
}

TEST(EndToEndTest, TheProgramRunsADueCommandLogsItAndNotifiesAMessage) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString marker = home.filePath(QStringLiteral("ran"));

    // With libfaketime the program starts ten seconds before a minute; without it, the test waits
    // for the next real minute.
    const bool fakeTime = QFileInfo::exists(QString::fromLatin1(kFakeTimeLibrary));
    CalendarTime start = Now();
    if (fakeTime) {
        const LocalTimeParts now = *ToLocal(Now());
        start = FromLocal(now.year, now.month, now.day, now.hour, now.minute, 50);
    }
    const LocalTimeParts begun = *ToLocal(start);
    const CalendarTime due =
        FromLocal(begun.year, begun.month, begun.day, begun.hour, begun.minute + 1, 0);

    MarvendEventList list;
    const std::string command = "touch " + marker.toStdString();
    // The command item, hidden, which creates the marker file when it runs.
    list.AddItem(std::make_unique<MarvendEvent>(due, 0, 0, due, 0, 0, kShowHidden, 0, command,
                                                std::string()));
    // The message item, due in the same minute; its text contains an ampersand.
    list.AddItem(std::make_unique<MarvendEvent>(due, 0, 0, due, 0, 1, kShowNormal, 0,
                                                std::string("Stand-up & coffee"), std::string()));
    std::string bytes;
    // The list is written in the private schedule format and saved as due.mvd, which the program
    // is given as its argument.
    ASSERT_TRUE(WriteSchedule(bytes, ScheduleKind::PrivateKind, list).ok());
    const QString schedule = home.filePath(QStringLiteral("due.mvd"));
    std::ofstream(schedule.toStdString(), std::ios::binary) << bytes;
    // A one-second update interval and PrintLog=YES, so the program writes MARVEND.LOG.
    std::ofstream(home.filePath(QStringLiteral("MARVEND.INI")).toStdString())
        << "[Settings]\nTimeUpdateInterval=1\n[Options]\nPrintLog=YES\n";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARVEND_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The message item's notification goes to a stand-in service on a bus of the test's own.
    PrivateBus bus;
    DBusStandin notifications;
    notifications.SetAnswer([](const QDBusMessage& message) {
        return message.member() == QStringLiteral("GetCapabilities")
                   ? message.createReply(QVariant(QStringList{QStringLiteral("body")}))
                   : message.createReply(QVariant::fromValue(1u));
    });
    // haveBus is false when the private bus has no address or the service cannot be registered.
    // The notification checks are then skipped.
    const bool haveBus =
        !bus.address().isEmpty() &&
        notifications.Start(bus.address(), QStringLiteral("org.freedesktop.Notifications"),
                            QStringLiteral("/org/freedesktop/Notifications"));
    // The address is set even when it is empty, so the program never reaches the user's real
    // session bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    if (fakeTime) {
        char stamp[32];
        const std::time_t seconds = start;
        std::tm local{};
        localtime_r(&seconds, &local);
        std::strftime(stamp, sizeof stamp, "@%Y-%m-%d %H:%M:%S", &local);
        environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(kFakeTimeLibrary));
        environment.insert(QStringLiteral("FAKETIME"), QString::fromLatin1(stamp));
        environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    }
    QProcess marvend;
    marvend.setProcessEnvironment(environment);
    marvend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    marvend.start(QStringLiteral(MARVEND_PATH), {schedule});
    ASSERT_TRUE(marvend.waitForStarted(5000));

    // 30 seconds is enough when the due minute is 10 seconds away. 75 seconds covers a wait of up
    // to a full real minute plus the pass.
    const int waitMs = fakeTime ? 30000 : 75000;
    const bool ran = WaitForFile(marker, waitMs);
    const QString logPath = home.filePath(QStringLiteral("MARVEND.LOG"));
    // The log line can be written after the marker file appears, so the test allows it 2 more
    // seconds.
    WaitForFile(logPath, 2000);
    const auto notified = [&notifications] {
        return notifications.calls().filter(QStringLiteral("Notify ")).size() == 1;
    };
    // With no bus the deadline is 0, which has already expired, so the loop checks notified() only
    // once.
    QDeadlineTimer notifiedDeadline(haveBus ? 5000 : 0);
    while (!notified() && !notifiedDeadline.hasExpired()) {
        QThread::msleep(100);
    }
    // A terminate request first, and a kill only if the program has not ended 5 seconds later.
    marvend.terminate();
    if (!marvend.waitForFinished(5000)) {
        marvend.kill();
        marvend.waitForFinished(5000);
    }
    EXPECT_TRUE(ran) << "the command item did not run";
    const QByteArray log = ReadAll(logPath);
    EXPECT_TRUE(log.contains(QByteArray::fromStdString(command))) << log.toStdString();
    // The log line starts with the due time as month/day and hour:minute.
    EXPECT_TRUE(log.contains(QByteArray::fromStdString(Format(due, "%m/%d %H:%M "))))
        << log.toStdString();
    if (haveBus) {
        const QStringList calls = notifications.calls().filter(QStringLiteral("Notify "));
        ASSERT_EQ(calls.size(), 1) << notifications.calls().join('\n').toStdString();
        // The Notify call must carry the application id, the name "Marvend" and the words on
        // either side of the ampersand. The two words are checked separately, so the ampersand
        // itself does not need to match.
        EXPECT_TRUE(
            calls.front().contains(QStringLiteral(" io.github.marvend.Marvend Marvend Stand-up ")))
            << calls.front().toStdString();
        EXPECT_TRUE(calls.front().contains(QStringLiteral("coffee")))
            << calls.front().toStdString();
    }
}

/// One real program, started a few seconds before a minute whose one-day item it carries out and
/// then (Delete After Execute) removes: an unsaved change. Then it is sent `signalNumber`.
struct StoppedProgram {
    // Each object holds its own temporary home, so the three programs have separate settings and
    // recovery files.
    explicit StoppedProgram(int signalNumber) : signal(signalNumber) {}

    void Begin(CalendarTime start, CalendarTime due) {
        ASSERT_TRUE(home.isValid());
        marker = home.filePath(QStringLiteral("ran"));
        schedule = home.filePath(QStringLiteral("work.mvd")).toStdString();
        MarvendEventList list;
        // The item due in the test minute creates the marker file. The item one day (86400 s)
        // later must be the only one left once DeleteAfterExecute has removed the first.
        list.AddItem(std::make_unique<MarvendEvent>(due, 0, 0, due, 0, 0, kShowHidden, 0,
                                                    "touch " + marker.toStdString(), ""));
        const CalendarTime later = due + 86400;
        list.AddItem(
            std::make_unique<MarvendEvent>(later, 0, 0, later, 0, 0, kShowHidden, 0, "stays", ""));
        ASSERT_TRUE(WriteSchedule(scheduleBytes, ScheduleKind::PrivateKind, list).ok());
        std::ofstream(schedule, std::ios::binary) << scheduleBytes;
        std::ofstream(home.filePath(QStringLiteral("MARVEND.INI")).toStdString())
            << "[Settings]\nTimeUpdateInterval=1\n[Options]\nDeleteAfterExecute=YES\n";
        // The clock is faked only when libfaketime is installed, as Environment decides.
        program.setProcessEnvironment(Environment(home.path(), start));
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(MARVEND_PATH), {QString::fromStdString(schedule)});
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    // Declared before `program`, so the process is destroyed before the directory it works in is
    // removed.
    QTemporaryDir home;
    int signal;
    QString marker;
    std::string schedule;
    std::string scheduleBytes;
    QProcess program;
};

// A kill, a closed terminal, an interrupt: the program ends as at the end of a session that
// allows no questions, writing its keys and keeping the unsaved change beside its own file.
TEST(EndToEndTest, EachTerminationSignalKeepsTheKeysAndTheUnsavedChange) {
    const bool fakeTime = QFileInfo::exists(QString::fromLatin1(kFakeTimeLibrary));
    // All three programs share one start and due time, so they carry out their items in the same
    // minute.
    const auto [start, due] = StartAndDue(fakeTime);
    StoppedProgram programs[] = {StoppedProgram(SIGTERM), StoppedProgram(SIGINT),
                                 StoppedProgram(SIGHUP)};
    // All three are started before any is waited on, so each one's wait overlaps the others.
    for (StoppedProgram& p : programs) {
        p.Begin(start, due);
    }
    for (StoppedProgram& p : programs) {
        SCOPED_TRACE(p.signal);
        // The marker file shows that the command has started. The half second that follows gives
        // the pass time to remove the item.
        ASSERT_TRUE(WaitForFile(p.marker, fakeTime ? 30000 : 75000));
        QThread::msleep(500);  // the pass removes the item once its command has started
        // Sends the signal directly with POSIX kill, since QProcess offers only terminate and
        // kill.
        ASSERT_EQ(::kill(static_cast<pid_t>(p.program.processId()), p.signal), 0);
    }
    for (StoppedProgram& p : programs) {
        SCOPED_TRACE(p.signal);
        ASSERT_TRUE(p.program.waitForFinished(10000));
        // A normal exit shows the program handled the signal and ended by itself, rather than
        // being killed by it.
        EXPECT_EQ(p.program.exitStatus(), QProcess::NormalExit);
        const std::string ini =
            ReadAll(p.home.filePath(QStringLiteral("MARVEND.INI"))).toStdString();
        // The keys were written: the private file's path and the window width.
        EXPECT_NE(ini.find("PrivateFile=" + p.schedule), std::string::npos) << ini;
        EXPECT_NE(ini.find("Width="), std::string::npos) << ini;
        EXPECT_EQ(ReadAll(QString::fromStdString(p.schedule)).toStdString(), p.scheduleBytes)
            << "the user's own file is never written";
        // The unsaved list, holding only "stays", goes to RECOVER-PRIVATE.MVD. The path of the
        // user's file goes to RECOVER-PRIVATE.PATH.
        const QString copy = p.home.filePath(QStringLiteral("RECOVER-PRIVATE.MVD"));
        const ScheduleReadResult kept =
            ReadScheduleFile(copy.toStdString(), ScheduleKind::PrivateKind);
        ASSERT_TRUE(kept.ok()) << kept.message;
        ASSERT_EQ(kept.file.list.size(), 1u);
        EXPECT_EQ(kept.file.list.begin()->get()->m_text, "stays");
        EXPECT_EQ(ReadAll(p.home.filePath(QStringLiteral("RECOVER-PRIVATE.PATH"))).toStdString(),
                  p.schedule);
    }
}

TEST(EndToEndTest, ASecondStartShowsTheRunningCopyHandsOverItsFileAndTouchesNoSetting) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString ini = home.filePath(QStringLiteral("MARVEND.INI"));
    // LoadOnStartup=NO, so the first copy starts with no file.
    std::ofstream(ini.toStdString()) << "[Options]\nLoadOnStartup=NO\n";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARVEND_HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // With this variable set, the program prints "shown" and "files ..." lines that the test
    // watches for on stdout.
    environment.insert(QStringLiteral("MARVEND_STARTUP_PROBE"), QStringLiteral("1"));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(MARVEND_PATH), {});
    ASSERT_TRUE(first.waitForStarted(5000));
    QDeadlineTimer shown(20000);
    // Reads the first copy's output until "shown" appears or 20 seconds pass.
    while (!first.readAllStandardOutput().contains("shown") && !shown.hasExpired()) {
        first.waitForReadyRead(200);
    }
    // A snapshot of the settings taken before the second start, compared afterwards to show the
    // second start changed nothing.
    const QByteArray before = ReadAll(ini);

    // A file manager's "Open with": the name is relative to the second start's directory.
    MarvendEventList list;
    std::string bytes;
    ASSERT_TRUE(WriteSchedule(bytes, ScheduleKind::PrivateKind, list).ok());
    std::ofstream(home.filePath(QStringLiteral("week.mvd")).toStdString(), std::ios::binary)
        << bytes;
    QProcess second;
    second.setProcessEnvironment(environment);
    second.setWorkingDirectory(home.path());
    // The file name is relative, and the working directory set just above is what it resolves
    // against.
    second.start(QStringLiteral(MARVEND_PATH), {QStringLiteral("week.mvd")});
    // The second start must end within 10 seconds with status 0, never print "shown", and leave
    // the first copy running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("shown"));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(ReadAll(ini), before);
    QByteArray said;
    QDeadlineTimer opened(10000);
    // Output is collected until the first copy reports the files it was handed.
    while (!said.contains("files ") && !opened.hasExpired()) {
        first.waitForReadyRead(200);
        said += first.readAllStandardOutput();
    }
    const QString week = QFileInfo(home.filePath(QStringLiteral("week.mvd"))).absoluteFilePath();
    // The first copy must report the absolute path, resolved against the second start's working
    // directory, followed by "|" and a newline.
    EXPECT_TRUE(said.contains(("files " + week + "|\n").toLocal8Bit())) << said.toStdString();

    first.terminate();
    if (!first.waitForFinished(5000)) {
        first.kill();
        first.waitForFinished(5000);
    }
}

/// Starts the real program at the fake local time `start` (seconds advance from there) on the
/// configuration directory `home`.
void StartAt(QProcess& marvend, const QString& home, CalendarTime start, const QString& schedule) {
    char stamp[32];
    const std::time_t seconds = start;
    std::tm local{};
    localtime_r(&seconds, &local);
    std::strftime(stamp, sizeof stamp, "@%Y-%m-%d %H:%M:%S", &local);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARVEND_HOME"), home);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(kFakeTimeLibrary));
    environment.insert(QStringLiteral("FAKETIME"), QString::fromLatin1(stamp));
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    marvend.setProcessEnvironment(environment);
    marvend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    marvend.start(QStringLiteral(MARVEND_PATH), {schedule});
}

// Asks the program to end, and kills it only if it is still running after 5 seconds.
void Stop(QProcess& marvend) {
    marvend.terminate();
    if (!marvend.waitForFinished(5000)) {
        marvend.kill();
        marvend.waitForFinished(5000);
    }
}

TEST(EndToEndTest, AStartAfterDowntimeRunsTheMissedItemLateOnceAndNeverAReboot) {
    // The downtime has to be simulated with a fake clock, so without libfaketime this test cannot
    // run.
    if (!QFileInfo::exists(QString::fromLatin1(kFakeTimeLibrary))) {
        GTEST_SKIP() << "libfaketime is not installed";
    }
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString count = home.filePath(QStringLiteral("count"));
    const QString rebooted = home.filePath(QStringLiteral("rebooted"));
    const LocalTimeParts now = *ToLocal(Now());
    // Second 30 of minute 0 of the current hour. The due time 150 seconds later is minute 3,
    // second 0.
    const CalendarTime firstStart = FromLocal(now.year, now.month, now.day, now.hour, 0, 30);
    const CalendarTime due = firstStart + 150;  // three minutes on, while the program is stopped

    MarvendEventList list;
    // Each run appends one "ran" line, so the number of lines in the count file is the number of
    // runs.
    const std::string command = "sh -c \"echo ran >> " + count.toStdString() + "\"";
    list.AddItem(std::make_unique<MarvendEvent>(due, 0, 0, due, 0, 0, kShowHidden, 0, command,
                                                std::string()));
    // A second item with empty text. The final check treats making it up as a reboot, and that
    // must not happen.
    list.AddItem(std::make_unique<MarvendEvent>(due, 0, 0, due, 0, 3, kShowNormal, 0, std::string(),
                                                std::string()));
    std::string bytes;
    ASSERT_TRUE(WriteSchedule(bytes, ScheduleKind::PrivateKind, list).ok());
    const QString schedule = home.filePath(QStringLiteral("late.mvd"));
    std::ofstream(schedule.toStdString(), std::ios::binary) << bytes;
    // Catching up is allowed for 30 minutes, and the reboot command would create the `rebooted`
    // file.
    std::ofstream(home.filePath(QStringLiteral("MARVEND.INI")).toStdString())
        << "[Settings]\nCatchUpMinutes=30\nRebootCommand=touch " << rebooted.toStdString()
        << "\n[Options]\nPrintLog=YES\n";

    // A first run records its minute; the program is then stopped until well past the item.
    QProcess first;
    StartAt(first, home.path(), firstStart, schedule);
    ASSERT_TRUE(first.waitForStarted(5000));
    // The test waits for MARVEND.LAST, written by the first run, before stopping it.
    EXPECT_TRUE(WaitForFile(home.filePath(QStringLiteral("MARVEND.LAST")), 20000));
    Stop(first);
    // The program was stopped before the item was due, so it has not run yet.
    EXPECT_FALSE(QFileInfo::exists(count));

    QProcess second;
    // The second start is at minute 6, second 30, three and a half minutes after the due time and
    // inside the 30 catch-up minutes.
    StartAt(second, home.path(), firstStart + 360, schedule);
    ASSERT_TRUE(second.waitForStarted(5000));
    const bool ran = WaitForFile(count, 20000);
    QThread::msleep(1500);  // time enough for a second run or the reboot, were there one
    Stop(second);
    EXPECT_TRUE(ran) << "the missed item was not run late";
    // Exactly one line, so the item was made up once.
    EXPECT_EQ(ReadAll(count), QByteArray("ran\n"));
    EXPECT_FALSE(QFileInfo::exists(rebooted)) << "a reboot item was made up";
    const QByteArray log = ReadAll(home.filePath(QStringLiteral("MARVEND.LOG")));
    // The late run is logged under its due time with " (late)" and a CRLF line ending.
    EXPECT_TRUE(log.contains(
        QByteArray::fromStdString(Format(due, "%m/%d %H:%M ") + command + " (late)\r\n")))
        << log.toStdString();
}

}  // namespace
}  // namespace marvend
