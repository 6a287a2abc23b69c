// SPDX-License-Identifier: MIT
// Workstations that follow one group file on a real network file system: each has its own sshfs
// mount of one served folder, as on several computers. The clock is the test's, so refresh
// minutes pass at once; only a hung share's time limit is waited for in real time.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/clock_tick.h"
#include "app/main_window_state.h"
#include "files/file_stamp.h"
#include "files/schedule_file_commands.h"
#include "model/display_line.h"
#include "model/marvend_event.h"
#include "share/sshfs_share.h"
#include "storage/schedule_file.h"
#include "support/fake_clock.h"
#include "support/scripted_ui_host.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
using SteadyTime = std::chrono::steady_clock::time_point;

const std::string kRefreshOpenError = "notice:File error|Cannot open group file for refresh";

/// An item that fires every minute of the day and shows `text`.
std::unique_ptr<MarvendEvent> EveryMinute(const std::string& text) {
    EventFields fields;
    fields.start = FromLocal(1993, 1, 1, 0, 0, 0);
    fields.until = FromLocal(1993, 1, 1, 23, 59, 0);
    fields.repeatEvery = 1;
    fields.repeatMinutes = 1;
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
    fields.weekdays = 0x7F;
    fields.action = static_cast<std::uint16_t>(ActionKind::Message);
    fields.text = text;
    return std::make_unique<MarvendEvent>(fields);
}

std::string GroupBytes(const Strings& texts) {
    MarvendEventList list;
    for (const auto& text : texts) {
        list.AddItem(EveryMinute(text));
    }
    std::string bytes;
    WriteSchedule(bytes, ScheduleKind::GroupKind, list);
    return bytes;
}

/// Records what fired, and how long after its tick began, in real time.
struct TimingExecutor final : ItemExecutor {
    void CarryOut(const MarvendEvent& item, CalendarTime, bool) override {
        fired.push_back(item.m_text);
        delays.push_back(std::chrono::steady_clock::now() - tickBegan);
    }
    SteadyTime tickBegan;
    Strings fired;
    std::vector<std::chrono::steady_clock::duration> delays;
};

/// One workstation: its window state, the file commands and the clock tick, with the group file
/// refreshed every minute and the time limit for a share's answer cut to a second.
struct Workstation {
    Workstation() {
        state.groupRefreshMinutes = 1;
        state.lastTick = clock.Now();
        state.privateList.AddItem(EveryMinute("private"));
        files.groupFiles().worker().SetLimit(1s);
        tick.Attach(&executor, &files);
    }
    /// The next minute's tick; returns how long it took in real time.
    std::chrono::steady_clock::duration NextMinute() {
        clock.Advance(60);
        executor.fired.clear();
        executor.delays.clear();
        executor.tickBegan = std::chrono::steady_clock::now();
        tick.OnClockTick();
        return std::chrono::steady_clock::now() - executor.tickBegan;
    }
    Strings GroupTexts() const {
        Strings texts;
        for (const auto& item : state.groupList) {
            texts.push_back(item->m_text);
        }
        return texts;
    }

    TempDir config;
    FakeClock clock;
    MainWindowState state;
    ScriptedUiHost host;
    ScheduleFileCommands files{state, host, SettingsPathsIn(config.path(), "marvend")};
    TimingExecutor executor;
    ClockTick tick{state, host, clock};
};

/// A served folder mounted twice: the reader's share and the writer's.
struct TwoMounts {
    bool Start() {
        share = SshfsShare::Start(reason);
        if (!share) {
            return false;
        }
        readerMount = share->Mount(reason);
        writerMount = share->Mount(reason);
        return !readerMount.empty() && !writerMount.empty();
    }
    std::string ReaderPath() const { return readerMount + "/group.mvd"; }
    std::string WriterPath() const { return writerMount + "/group.mvd"; }

    std::string reason;
    std::unique_ptr<SshfsShare> share;
    std::string readerMount;
    std::string writerMount;
};

#define START_SHARE(mounts)                                                     \
    do {                                                                        \
        if (!(mounts).Start()) {                                                \
            if ((mounts).share) {                                               \
                FAIL() << (mounts).reason;                                      \
            }                                                                   \
            GTEST_SKIP() << "no network share to test on: " << (mounts).reason; \
        }                                                                       \
    } while (false)

/// Writes `bytes` over the file at `path` in place.
void Overwrite(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// The share keeps whole-second times and the reader's mount keeps the path's inode, so another
// workstation's replacement within the same second, of the same size, leaves the stamp unchanged.
TEST(GroupFileOnShare, ASameSecondSameSizeReplacementIsSeenWithinTwoRefreshMinutes) {
    TwoMounts mounts;
    START_SHARE(mounts);
    Overwrite(mounts.WriterPath(), GroupBytes({"before"}));
    Workstation reader;
    ASSERT_TRUE(reader.files.groupFiles().OpenGroupFile(mounts.ReaderPath()));
    const std::optional<GroupFileStamp> read = StampOfPath(mounts.ReaderPath());
    ASSERT_TRUE(read);

    // Another workstation saves the same-sized schedule through its own mount, and the share
    // gives it the second of the file it replaced.
    Workstation writer;
    ASSERT_TRUE(writer.files.groupFiles().OpenGroupFile(mounts.WriterPath()));
    (*writer.state.groupList.begin())->m_text = "BEFORE";
    ASSERT_TRUE(writer.files.groupFiles().SaveGroupFile(mounts.WriterPath()));
    const timespec sameSecond[2] = {{read->modifiedSeconds, 0}, {read->modifiedSeconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, mounts.WriterPath().c_str(), sameSecond, 0), 0);
    ASSERT_EQ(StampOfPath(mounts.ReaderPath()), read) << "the share should hide the change";

    reader.NextMinute();
    reader.NextMinute();
    EXPECT_EQ(reader.GroupTexts(), Strings{"BEFORE"});
    EXPECT_TRUE(reader.host.Dialogue().empty());
}

// The reader's share stops answering (its sshfs is stopped) for several refresh minutes: the
// private item fires at once in each of them, the first refresh gives up after the time limit and
// the later ones start no new call; the outage is reported once, and the group items already
// read go on firing. Once the share answers again, the change made meanwhile is read.
TEST(GroupFileOnShare, AStoppedShareDelaysNoItemAndIsFollowedWhenItAnswersAgain) {
    TwoMounts mounts;
    START_SHARE(mounts);
    Overwrite(mounts.WriterPath(), GroupBytes({"group"}));
    Workstation reader;
    ASSERT_TRUE(reader.files.groupFiles().OpenGroupFile(mounts.ReaderPath()));

    mounts.share->Stop(mounts.readerMount);
    const std::string path = mounts.ReaderPath();
    for (int minute = 0; minute < 4; ++minute) {
        const auto took = reader.NextMinute();
        EXPECT_LT(took, 1500ms) << "minute " << minute;
        ASSERT_EQ(reader.executor.fired, (Strings{"private", "group"})) << "minute " << minute;
        EXPECT_LT(reader.executor.delays[0], 100ms) << "minute " << minute;
        EXPECT_TRUE(reader.files.groupFiles().worker().IsBusy(path));
    }
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});

    // A program ending while a call hangs on the share does not wait for it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FileCallWorker worker(100ms);
        worker.Run<std::optional<GroupFileStamp>>(path, [path] { return StampOfPath(path); });
        std::exit(0);
    }
    int status = -1;
    for (int i = 0; i < 200 && ::waitpid(child, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    if (!WIFEXITED(status)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the program waited for a call on the stopped share";
    }

    Overwrite(mounts.WriterPath(), GroupBytes({"group", "added while stopped"}));
    mounts.share->Continue(mounts.readerMount);
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (reader.files.groupFiles().worker().IsBusy(path) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(10ms);
    }
    reader.NextMinute();
    EXPECT_EQ(reader.GroupTexts(), (Strings{"group", "added while stopped"}));
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});
}

// The reader's share is killed (its sshfs dies) and mounted again as a fresh mount while another
// workstation changes the file: the outage is reported once and the file found again by its path.
TEST(GroupFileOnShare, AKilledAndRemountedShareIsFollowedAgain) {
    TwoMounts mounts;
    START_SHARE(mounts);
    Overwrite(mounts.WriterPath(), GroupBytes({"group"}));
    Workstation reader;
    ASSERT_TRUE(reader.files.groupFiles().OpenGroupFile(mounts.ReaderPath()));

    mounts.share->Kill(mounts.readerMount);
    reader.NextMinute();
    reader.NextMinute();
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});
    EXPECT_EQ(reader.executor.fired, (Strings{"private", "group"}));

    Overwrite(mounts.WriterPath(), GroupBytes({"group", "added while away"}));
    ASSERT_TRUE(mounts.share->Remount(mounts.readerMount, mounts.reason)) << mounts.reason;
    reader.NextMinute();
    reader.NextMinute();
    EXPECT_EQ(reader.GroupTexts(), (Strings{"group", "added while away"}));
    EXPECT_EQ(reader.executor.fired, (Strings{"private", "group", "added while away"}));
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});
}

}  // namespace
}  // namespace marvend
