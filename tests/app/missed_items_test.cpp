// SPDX-License-Identifier: MIT
// Making up missed minutes through the main window's logic: sleep, restarts of the program (the
// last-minute file), a clock set back, and the Run Missed Items command. The clock is fake.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "app/last_minute_file.h"
#include "support/core_rig.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

CalendarTime At(int hour, int minute, int second = 0) {
    return FromLocal(1993, 7, 4, hour, minute, second);
}

std::unique_ptr<MarvendEvent> Reboot(int hour, int minute) {
    auto item = OneDayItem(1993, 7, 4, hour, minute, "reboot");
    item->m_action = static_cast<std::uint16_t>(ActionKind::RebootSystem);
    return item;
}

/// One run of the program on a shared configuration directory.
struct ProgramRun {
    explicit ProgramRun(const SettingsPaths& paths, CalendarTime start)
        : clock(start), core(state, host, clock, paths) {
        core.Attach(executor, files);
    }
    /// Creation with these items in the private list, then the start's making up.
    void Start(std::vector<std::unique_ptr<MarvendEvent>> items) {
        ASSERT_TRUE(core.Create({}).ok);
        for (auto& item : items) {
            state.privateList.AddItem(std::move(item));
        }
        core.MakeUpMissedAtStart();
    }
    /// "hh:mm text" of every firing, "(late)" marking the ones made up.
    std::vector<std::string> Ran() const {
        std::vector<std::string> out;
        for (const auto& f : executor.firings) {
            out.push_back(Format(f.now, "%H:%M ") + f.text + (f.late ? " (late)" : ""));
        }
        return out;
    }
    /// Ticks every five seconds up to `until`.
    void TickUntil(CalendarTime until) {
        while (clock.Now() + 5 <= until) {
            clock.Advance(5);
            core.OnClockTick();
        }
    }

    FakeClock clock;
    ScriptedUiHost host;
    RecordingExecutor executor;
    RecordingFileCommands files;
    MainWindowState state;
    MainWindowCore core;
};

class MissedItemsTest : public testing::Test {
  protected:
    void Ini(const std::string& text) const {
        std::ofstream(paths.marvendIni, std::ios::binary) << text;
    }
    LastMinuteFile Record() const { return LastMinuteFile(dir / std::string(kLastMinuteFileName)); }

    static std::vector<std::unique_ptr<MarvendEvent>> SleepItems() {
        std::vector<std::unique_ptr<MarvendEvent>> items;
        items.push_back(OneDayItem(1993, 7, 4, 12, 10, "twelve ten"));
        items.push_back(Reboot(12, 40));
        items.push_back(OneDayItem(1993, 7, 4, 12, 45, "twelve forty-five"));
        items.push_back(OneDayItem(1993, 7, 4, 13, 1, "one past one"));
        items.push_back(EveryMinuteItem("each"));
        return items;
    }

    TempDir dir;
    SettingsPaths paths = SettingsPathsIn(dir.path(), "marvend");
};

TEST_F(MissedItemsTest, AnHourAsleepMakesUpOnlyTheLastHalfHourOnceEach) {
    for (const bool on : {false, true}) {
        Ini(on ? "[Settings]\nCatchUpMinutes=30\n" : "");
        ProgramRun run(paths, At(11, 59, 30));
        run.Start(SleepItems());
        run.TickUntil(At(12, 0, 5));
        // Asleep from 12:00:05 to 13:00:03; the wake is noticed at once.
        run.clock.Set(At(13, 0, 3));
        run.core.OnWake();
        run.TickUntil(At(13, 1, 5));
        if (on) {
            EXPECT_THAT(run.Ran(), ElementsAre("12:00 each", "12:30 each (late)",
                                               "12:45 twelve forty-five (late)", "13:00 each",
                                               "13:01 one past one", "13:01 each"));
        } else {
            EXPECT_THAT(run.Ran(), ElementsAre("12:00 each", "13:00 each", "13:01 one past one",
                                               "13:01 each"));
        }
        EXPECT_TRUE(run.host.AllAnswersUsed());
    }
}

TEST_F(MissedItemsTest, DeleteAfterExecuteRemovesItemsMadeUpLate) {
    Ini("[Settings]\nCatchUpMinutes=60\n[Options]\nDeleteAfterExecute=YES\n");
    ProgramRun run(paths, At(11, 59, 30));
    run.Start(SleepItems());
    run.clock.Set(At(13, 0, 3));
    run.core.OnWake();
    ASSERT_EQ(run.state.privateList.size(), 3u);  // the reboot, 13:01 and every minute
    EXPECT_TRUE(run.state.privateModified);
    EXPECT_EQ(run.state.privateListBox.GetCount(), 3);
}

TEST_F(MissedItemsTest, ARestartMakesUpTheDowntimeOnceAndAFirstStartNothing) {
    Ini("[Settings]\nCatchUpMinutes=30\n");
    {
        ProgramRun first(paths, At(11, 59, 30));
        first.Start(SleepItems());  // a first start ever: nothing late
        first.TickUntil(At(12, 0, 20));
        EXPECT_THAT(first.Ran(), ElementsAre("12:00 each"));
        EXPECT_EQ(Record().Read(), At(12, 0));
        first.core.Close();
    }
    {
        // Started again at 13:00:40; the start minute itself gets no pass.
        ProgramRun second(paths, At(13, 0, 40));
        second.Start(SleepItems());
        EXPECT_THAT(second.Ran(),
                    ElementsAre("12:30 each (late)", "12:45 twelve forty-five (late)"));
        EXPECT_EQ(Record().Read(), At(13, 0));
        second.core.Close();
    }
    // Stopped and started again within the same minute: nothing runs twice.
    ProgramRun third(paths, At(13, 0, 55));
    third.Start(SleepItems());
    EXPECT_THAT(third.Ran(), IsEmpty());
}

TEST_F(MissedItemsTest, AClockSetBackMakesUpNothing) {
    Ini("[Settings]\nCatchUpMinutes=1440\n");
    ProgramRun run(paths, At(12, 59, 30));
    run.Start({});
    run.TickUntil(At(13, 0, 5));
    run.state.privateList.AddItem(OneDayItem(1993, 7, 4, 12, 30, "twelve thirty"));
    run.clock.Set(At(12, 0, 10));
    run.core.OnTimeChanged();
    run.TickUntil(At(12, 31, 0));
    // The minutes come again and are handled as they come, never also made up.
    EXPECT_THAT(run.Ran(), ElementsAre("12:30 twelve thirty"));
    run.core.Close();

    // Nor after a restart with the clock behind the recorded minute.
    ProgramRun again(paths, At(12, 15, 0));
    again.Start(SleepItems());
    EXPECT_THAT(again.Ran(), IsEmpty());
}

TEST_F(MissedItemsTest, ADamagedRecordCountsAsAFirstStart) {
    Ini("[Settings]\nCatchUpMinutes=60\n");
    for (const std::string damaged : {"", "yesterday\n", "-60\n", "12345678901234567890\n"}) {
        std::ofstream(Record().path(), std::ios::binary) << damaged;
        ProgramRun run(paths, At(13, 0, 30));
        run.Start(SleepItems());
        EXPECT_THAT(run.Ran(), IsEmpty()) << damaged;
        EXPECT_EQ(Record().Read(), At(13, 0));  // the record starts again
    }
}

TEST_F(MissedItemsTest, RunMissedItemsSetsTheLimitAndStartsTheRecord) {
    ProgramRun run(paths, At(12, 0, 30));
    run.Start({});
    EXPECT_FALSE(Record().Read());  // off: nothing is recorded
    run.host.missedItemsAnswers = {std::nullopt, 45, 0};

    EXPECT_TRUE(run.core.RunCommand(CommandId::RunMissedItems));  // Cancel
    EXPECT_EQ(run.state.catchUpMinutes, 0);
    EXPECT_TRUE(run.core.RunCommand(CommandId::RunMissedItems));
    EXPECT_EQ(run.state.catchUpMinutes, 45);
    EXPECT_EQ(ReadSettings(paths).catchUpMinutes, 45);
    EXPECT_EQ(Record().Read(), At(12, 0));
    EXPECT_TRUE(run.core.RunCommand(CommandId::RunMissedItems));
    EXPECT_EQ(ReadSettings(paths).catchUpMinutes, 0);
    EXPECT_THAT(run.host.EventsStartingWith("missed-items:"),
                ElementsAre("missed-items:0", "missed-items:0", "missed-items:45"));
}

}  // namespace
}  // namespace marvend
