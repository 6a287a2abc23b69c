// SPDX-License-Identifier: MIT
#include "engine/log_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.h"

namespace marvend {
namespace {

// 1993-03-05 14:07:45 in the pinned zone (PST8PDT, standard time in March).
// A function, since the zone is pinned only once main runs.
CalendarTime Tick() {
    return FromLocal(1993, 3, 5, 14, 7, 45);
}

TEST(LogPathInTest, AddsOneSlashOnly) {
    EXPECT_EQ(LogPathIn("/home/u/.config/marvend"), "/home/u/.config/marvend/MARVEND.LOG");
    EXPECT_EQ(LogPathIn("/home/u/.config/marvend/"), "/home/u/.config/marvend/MARVEND.LOG");
}

TEST(LogLinesTest, TickTimeTextAndErrorLineWithCrLf) {
    EXPECT_EQ(LogLines(Tick(), "notepad c:\\autoexec.bat", 2),
              "03/05 14:07 notepad c:\\autoexec.bat\r\n   Error: code 2\r\n");
    EXPECT_EQ(LogLines(Tick(), "clock", 33), "03/05 14:07 clock\r\n");
    // The evening uses the 24-hour clock whatever the display setting.
    EXPECT_EQ(LogLines(FromLocal(1993, 12, 31, 23, 59, 0), "", 32), "12/31 23:59 \r\n");
    // Line breaks inside the text are CR LF too; one already CR LF gets no second CR.
    EXPECT_EQ(LogLines(Tick(), "a\nb\r\nc\n", 33), "03/05 14:07 a\r\nb\r\nc\r\n\r\n");
    EXPECT_EQ(LogLines(Tick(), "\nx", 33), "03/05 14:07 \r\nx\r\n");
}

TEST(AppendToLogTest, AppendsAndCreatesTheDirectory) {
    TempDir dir;
    const std::string path = LogPathIn(dir / "config/marvend");
    ASSERT_TRUE(AppendToLog(path, Tick(), "first", 42).ok);
    ASSERT_TRUE(AppendToLog(path, Tick(), "second", 3).ok);
    EXPECT_EQ(TempDir::ReadFile(path),
              "03/05 14:07 first\r\n03/05 14:07 second\r\n   Error: code 3\r\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "config/marvend").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppendToLogTest, ReportsTheReasonWhenItCannotOpen) {
    TempDir dir;
    // A plain file where the directory should be: cannot be opened, even by root.
    ASSERT_TRUE(AppendToLog(dir / "blocker", Tick(), "x", 33).ok);
    const LogWriteResult result = AppendToLog(LogPathIn(dir / "blocker"), Tick(), "x", 33);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, "Not a directory");
}

}  // namespace
}  // namespace marvend
