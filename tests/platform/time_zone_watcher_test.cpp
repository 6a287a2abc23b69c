// SPDX-License-Identifier: MIT
#include "platform/time_zone_watcher.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace marvend {
namespace {

// timedatectl replaces the zone link by a rename; the watch on its directory sees it at once,
// and a look that finds the same zone says nothing.
TEST(TimeZoneWatcherTest, AReplacedZoneLinkIsToldOnce) {
    int argc = 1;
    char name[] = "marvend";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string link = dir.filePath(QStringLiteral("localtime")).toStdString();
    const std::string staged = dir.filePath(QStringLiteral("localtime.new")).toStdString();
    ASSERT_EQ(::symlink("/usr/share/zoneinfo/America/Los_Angeles", link.c_str()), 0);

    TimeZoneWatcher watcher(link);
    int changes = 0;
    QObject::connect(&watcher, &TimeZoneWatcher::zoneChanged, [&changes] { ++changes; });
    watcher.Check();
    EXPECT_EQ(changes, 0);

    ASSERT_EQ(::symlink("/usr/share/zoneinfo/America/New_York", staged.c_str()), 0);
    ASSERT_EQ(std::rename(staged.c_str(), link.c_str()), 0);
    QDeadlineTimer deadline(5000);
    while (changes == 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(changes, 1);
    watcher.Check();
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace marvend
