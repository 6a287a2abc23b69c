// SPDX-License-Identifier: MIT
// The real marvend program follows a group file on an sshfs mount whose daemon is stopped for a
// while, as a hung network share: the private items fire on time, the window goes on answering,
// and once the share is back the change made meanwhile is followed.
#include <signal.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "model/calendar_time.h"
#include "model/marvend_event.h"
#include "model/marvend_event_list.h"
#include "share/sshfs_share.h"
#include "storage/schedule_file.h"

namespace marvend {
namespace {

constexpr const char* kFakeTimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

/// A schedule of one item that fires every minute and appends `word` and the real time (seconds
/// since 1970 with a fraction: the program's own clock is made up) to `log`, through the shell.
std::string ScheduleLogging(ScheduleKind kind, const std::string& word, const std::string& log) {
    EventFields fields;
    fields.start = FromLocal(1993, 1, 1, 0, 0, 0);
    fields.until = FromLocal(1993, 1, 1, 23, 59, 0);
    fields.repeatEvery = 1;
    fields.repeatMinutes = 1;
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
    fields.weekdays = 0x7F;
    fields.showCommand = kShowHidden;
    fields.text =
        "/bin/sh -c \"echo " + word + " $(env -u LD_PRELOAD date +%s.%N) >> " + log + "\"";
    MarvendEventList list;
    list.AddItem(std::make_unique<MarvendEvent>(fields));
    std::string bytes;
    WriteSchedule(bytes, kind, list);
    return bytes;
}

/// Seconds the share stays stopped: short in the test run, longer from scripts/hung-share.sh.
int StopSeconds() {
    const char* value = std::getenv("MARVEND_SHARE_STOP_SECONDS");
    return value != nullptr && std::atoi(value) > 0 ? std::atoi(value) : 15;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HungShareEndToEnd, PrivateItemsFireOnTimeAndTheWindowAnswersWhileTheShareIsStopped) {
    if (!QFileInfo::exists(QString::fromLatin1(kFakeTimeLibrary))) {
        GTEST_SKIP() << "libfaketime is needed to start just before a minute";
    }
    std::string reason;
    const auto share = SshfsShare::Start(reason);
    if (!share) {
        GTEST_SKIP() << "no network share to test on: " << reason;
    }
    const std::string readerMount = share->Mount(reason);
    ASSERT_FALSE(readerMount.empty()) << reason;
    TempDir home;
    const std::string log = home / "fired.log";
    std::ofstream(share->folder() + "/group.mvd", std::ios::binary)
        << ScheduleLogging(ScheduleKind::GroupKind, "group", log);
    std::ofstream(home / "private.mvd", std::ios::binary)
        << ScheduleLogging(ScheduleKind::PrivateKind, "private", log);
    std::ofstream(home / "MARVEND.INI")
        << "[Settings]\nTimeUpdateInterval=1\nGroupRefreshRate=1\n[Options]\nLoadOnStartup=YES\n"
           "GroupFile="
        << readerMount << "/group.mvd\n";

    // The program's clock starts eight seconds before a minute.
    const LocalTimeParts now = *ToLocal(Now());
    const std::time_t start = FromLocal(now.year, now.month, now.day, now.hour, now.minute, 52);
    char stamp[32];
    std::tm local{};
    localtime_r(&start, &local);
    std::strftime(stamp, sizeof stamp, "@%Y-%m-%d %H:%M:%S", &local);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("MARVEND_HOME"), QString::fromStdString(home.path()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(home.path()));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("MARVEND_STARTUP_PROBE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QString::fromLatin1(kFakeTimeLibrary));
    environment.insert(QStringLiteral("FAKETIME"), QString::fromLatin1(stamp));
    environment.insert(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
    const double realStart =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    QProcess marvend;
    marvend.setProcessEnvironment(environment);
    marvend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    marvend.start(QStringLiteral(MARVEND_PATH), {QString::fromStdString(home / "private.mvd")});
    ASSERT_TRUE(marvend.waitForStarted(5000));
    QDeadlineTimer shown(20000);
    while (!marvend.readAllStandardOutput().contains("shown") && !shown.hasExpired()) {
        marvend.waitForReadyRead(200);
    }

    // Stopped before the minute begins; the minute's refresh finds no answer.
    share->Stop(readerMount);
    QDeadlineTimer stopped(StopSeconds() * 1000);
    // A second start, a second after the minute began, is answered by the first copy at once
    // while its refresh waits for the share.
    const double sinceStart =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
        realStart;
    QThread::msleep(static_cast<unsigned long>(std::max(0.0, 9.0 - sinceStart) * 1000));
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(MARVEND_PATH), {});
    EXPECT_TRUE(second.waitForFinished(2500)) << "the running copy did not answer";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(second.readAllStandardOutput().contains("shown"));
    // In a long run another workstation changes the file meanwhile; the first refresh minute after
    // the share is back reads it, and its item fires.
    const bool followAfter = StopSeconds() > 60;
    if (followAfter) {
        std::ofstream(share->folder() + "/group.mvd", std::ios::binary | std::ios::trunc)
            << ScheduleLogging(ScheduleKind::GroupKind, "after", log);
    }
    QThread::msleep(static_cast<unsigned long>(std::max<qint64>(0, stopped.remainingTime())));
    share->Continue(readerMount);
    if (followAfter) {
        QDeadlineTimer after(75000);
        while (ReadText(log).find("after") == std::string::npos && !after.hasExpired()) {
            QThread::msleep(500);
        }
        EXPECT_NE(ReadText(log).find("after"), std::string::npos) << ReadText(log);
    }
    QThread::msleep(1000);
    EXPECT_EQ(marvend.state(), QProcess::Running);
    marvend.terminate();
    if (!marvend.waitForFinished(5000)) {
        marvend.kill();
        marvend.waitForFinished(5000);
    }

    // Each private line was written within a second of its minute's beginning, which came eight
    // seconds after the start and every minute after.
    std::istringstream lines(ReadText(log));
    std::string word;
    double written = 0;
    int privateLines = 0;
    int groupLines = 0;
    while (lines >> word >> written) {
        if (word == "private") {
            ++privateLines;
            const double intoMinute = std::fmod(written - realStart - 8.0 + 60.0, 60.0);
            EXPECT_LT(intoMinute, 1.0) << ReadText(log);
        } else {
            ++groupLines;
        }
    }
    EXPECT_GE(privateLines, 1) << ReadText(log);
    // The group items already read fire too, late by no more than the wait for the share.
    EXPECT_EQ(groupLines, privateLines) << ReadText(log);
}

}  // namespace
}  // namespace marvend
