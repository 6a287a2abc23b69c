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
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/clock_tick.h"
#include "app/main_window_state.h"
#include "files/desk.h"
#include "files/file_call_worker.h"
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
/// refreshed every minute. Its share's answers are awaited as long as the program awaits them,
/// unless a test that waits for a hung share in real time cuts the limit.
struct Workstation {
    explicit Workstation(std::chrono::milliseconds limit = FileCallWorker::kDefaultLimit) {
        state.groupRefreshMinutes = 1;
        state.lastTick = clock.Now();
        state.privateList.AddItem(EveryMinute("private"));
        files.groupFiles().worker().SetLimit(limit);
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

/// Waits until the call of `worker` on `path` that outlasted its time limit has returned, at most
/// ten seconds; true when it has. Between two refresh minutes of the test's clock, a minute passes
/// in real life, while a slow share's call (not a hung one) returns within seconds.
bool CallReturned(const FileCallWorker& worker, const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (worker.IsBusy(path) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    return !worker.IsBusy(path);
}

/// Whether the file at `path` shows `size` bytes within thirty seconds (longer than a share
/// client's attribute cache keeps an entry).
bool ShowsSize(const std::string& path, std::size_t size) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    for (;;) {
        const std::optional<GroupFileStamp> stamp = StampOfPath(path);
        if (stamp && stamp->size == static_cast<std::int64_t>(size)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(20ms);
    }
}

/// Whether the process `pid` ends (its main thread exits) within two seconds.
bool Ends(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    do {
        const std::string stat = TempDir::ReadFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t name = stat.rfind(')');
        if (name != std::string::npos && stat.compare(name, 3, ") Z") == 0) {
            return true;
        }
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            return true;  // gone altogether
        }
        std::this_thread::sleep_for(10ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

/// Reaps the child `pid`, waiting ten seconds at most (killing it then).
bool Reaped(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t reaped = ::waitpid(pid, &status, WNOHANG);
        if (reaped == pid || reaped < 0) {
            return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    ::kill(pid, SIGKILL);
    return false;
}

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
    ASSERT_TRUE(CallReturned(reader.files.groupFiles().worker(), mounts.ReaderPath()));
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
    // A second's limit: the stopped minutes wait for it in real time.
    Workstation reader(1s);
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
    // Ended once its main thread has gone. It may not be reaped before the share answers: it
    // inherited the descriptor of a read that hangs, and closing that waits for the share.
    EXPECT_TRUE(Ends(child)) << "the program waited for a call on the stopped share";

    const std::string changed = GroupBytes({"group", "added while stopped"});
    Overwrite(mounts.WriterPath(), changed);
    mounts.share->Continue(mounts.readerMount);
    ASSERT_TRUE(CallReturned(reader.files.groupFiles().worker(), path));
    // The share's client may show the file's old status for a while from its cache: the refresh
    // minute that counts is the first one after the reader's mount shows the change.
    ASSERT_TRUE(ShowsSize(path, changed.size())) << "the reader's mount never showed the change";
    // The share answers again: the program's own limit, so that a busy machine's slow answer is
    // not taken for a hang.
    reader.files.groupFiles().worker().SetLimit(FileCallWorker::kDefaultLimit);
    reader.NextMinute();
    EXPECT_EQ(reader.GroupTexts(), (Strings{"group", "added while stopped"}));
    EXPECT_TRUE(Reaped(child));
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});
}

// The reader's share is killed (its sshfs dies) and mounted again as a fresh mount while another
// workstation changes the file: the outage is reported once and the file found again by its path,
// at the first refresh that gets the share's answer.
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
    // Should a slow share's answer outlast the time limit, that refresh gives up (the outage goes
    // on, told once already) and the call is let finish before the next refresh minute, as a real
    // minute would. An answered refresh reads the change.
    const FileCallWorker& worker = reader.files.groupFiles().worker();
    const Strings changed{"group", "added while away"};
    reader.NextMinute();
    if (!worker.IsBusy(mounts.ReaderPath())) {
        EXPECT_EQ(reader.GroupTexts(), changed) << "an answered refresh missed the change";
    }
    ASSERT_TRUE(CallReturned(worker, mounts.ReaderPath()));
    reader.NextMinute();
    ASSERT_FALSE(worker.IsBusy(mounts.ReaderPath())) << "the share answered no refresh in time";
    EXPECT_EQ(reader.GroupTexts(), changed);
    EXPECT_EQ(reader.executor.fired, (Strings{"private", "group", "added while away"}));
    EXPECT_EQ(reader.host.Dialogue(), Strings{kRefreshOpenError});
}

/// Serves the event loop while a call on the group file is awaited, as the desktop does: the
/// first wait lets in what arrives meanwhile (`arrives`), then waits for the call.
class EventsDuringTheWait final : public FileCallWaiter {
  public:
    void WaitUntil(const std::function<bool()>& finished,
                   std::chrono::milliseconds limit) override {
        ++waits;
        if (arrives) {
            const std::function<void()> now = std::move(arrives);
            arrives = nullptr;
            now();
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!finished() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }
    std::function<void()> arrives;
    int waits = 0;
};

/// Whether a look at `path` on a stopped share waits for the share, within five seconds: the
/// kernel may still answer from what it keeps of the file for a moment after it was read.
bool LooksWaitForTheShare(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    do {
        // A look that waits goes on until the share is continued; it owns what it works on.
        FileCallWorker probe(100ms);
        if (probe.Run<std::optional<GroupFileStamp>>(path, [path] { return StampOfPath(path); })
                .status == FileCallStatus::TimedOut) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

/// A mount that asks the server about every look at a file, so that a stopped share holds each.
constexpr const char* kNoCaching = "cache=no,attr_timeout=0,entry_timeout=0";

// A second start hands a group file over while the refresh minute waits for the share: nothing is
// asked inside the pass, what the refresh found in the old file is not put over the new one, and
// the handed-over file is opened (after its question, when there are unsaved changes) once the
// pass is over.
TEST(GroupFileOnShare, AFileHandedOverWhileTheRefreshWaitsIsOpenedAfterThePass) {
    std::string reason;
    const auto share = SshfsShare::Start(reason);
    if (!share) {
        GTEST_SKIP() << "no network share to test on: " << reason;
    }
    const std::string mount = share->Mount(reason, kNoCaching);
    ASSERT_FALSE(mount.empty()) << reason;
    const std::string served = share->folder() + "/group.mvd";
    const std::string path = mount + "/group.mvd";
    TempDir local;
    const std::string other = local / "other.mvd";
    Overwrite(other, GroupBytes({"other"}));
    for (const bool unsaved : {false, true}) {
        SCOPED_TRACE(unsaved);
        Overwrite(served, GroupBytes({"shared"}));
        file_flow::Desk desk("[Settings]\nGroupRefreshRate=1\n", {path});
        ASSERT_TRUE(desk.state.groupMode);
        if (unsaved) {
            file_flow::AddGroupItem(desk.state, "unsaved");
            desk.host.yesNoAnswers = {true};
        }
        // Another workstation's save, which this refresh minute reads once the share answers.
        Overwrite(served, GroupBytes({"shared", "theirs"}));
        share->Stop(mount);
        ASSERT_TRUE(LooksWaitForTheShare(path));
        EventsDuringTheWait waiter;
        waiter.arrives = [&] {
            desk.core.OpenForwardedFiles({other});
            share->Continue(mount);
        };
        desk.files.groupFiles().worker().SetWaiter(&waiter);
        int askedInAPass = 0;
        desk.host.duringModal = [&] { askedInAPass += desk.core.tick().InPass() ? 1 : 0; };
        desk.host.events.clear();

        desk.TickAt(10, 1);
        share->Continue(mount);
        EXPECT_EQ(waiter.waits, 1) << "the refresh did not wait for the share";
        EXPECT_EQ(askedInAPass, 0);
        EXPECT_EQ(desk.host.Dialogue().size(), unsaved ? 1u : 0u);
        EXPECT_TRUE(desk.host.AllAnswersUsed());
        EXPECT_EQ(desk.state.groupFile, other);
        EXPECT_EQ(file_flow::Texts(desk.state.groupList), Strings{"other"});
        EXPECT_FALSE(desk.state.groupModified);
        // The stamp is the handed-over file's: the next refresh finds it unchanged.
        desk.TickAt(10, 2);
        EXPECT_EQ(file_flow::Texts(desk.state.groupList), Strings{"other"});
    }
}

// The file is no longer a group file, but the schedule changed while the refresh waited for the
// share: nothing is asked from the refresh, and the unsaved change is not let go with group mode.
TEST(GroupFileOnShare, WhatARefreshFoundIsLetGoWhenTheScheduleChangedMeanwhile) {
    std::string reason;
    const auto share = SshfsShare::Start(reason);
    if (!share) {
        GTEST_SKIP() << "no network share to test on: " << reason;
    }
    const std::string mount = share->Mount(reason, kNoCaching);
    ASSERT_FALSE(mount.empty()) << reason;
    const std::string served = share->folder() + "/group.mvd";
    Overwrite(served, GroupBytes({"shared"}));
    file_flow::Desk desk("[Settings]\nGroupRefreshRate=1\n", {mount + "/group.mvd"});
    ASSERT_TRUE(desk.state.groupMode);
    desk.host.events.clear();
    std::string privateBytes;
    WriteSchedule(privateBytes, ScheduleKind::PrivateKind, MarvendEventList());
    Overwrite(served, privateBytes);
    share->Stop(mount);
    ASSERT_TRUE(LooksWaitForTheShare(mount + "/group.mvd"));
    EventsDuringTheWait waiter;
    waiter.arrives = [&] {
        file_flow::AddGroupItem(desk.state, "added meanwhile");
        share->Continue(mount);
    };
    desk.files.groupFiles().worker().SetWaiter(&waiter);

    desk.TickAt(10, 1);
    share->Continue(mount);
    EXPECT_EQ(waiter.waits, 1) << "the refresh did not wait for the share";
    EXPECT_TRUE(desk.state.groupMode);
    EXPECT_EQ(file_flow::Texts(desk.state.groupList), (Strings{"shared", "added meanwhile"}));
    EXPECT_TRUE(desk.host.Dialogue().empty());
}

}  // namespace
}  // namespace marvend
