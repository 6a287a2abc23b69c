// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "app/main_window_core.h"
#include "files/file_flow_fixture.h"
#include "support/fake_clock.h"
#include "support/recording_executor.h"

namespace marvend::file_flow {

/// A whole workstation: the main window's logic with its clock tick, the real file commands, a
/// fake clock at 1993-07-04 10:00:30, a recording executor and a configuration directory of its
/// own holding `ini` as MARVEND.INI. Created with `commandLine`.
struct Desk {
    explicit Desk(const std::string& ini, const std::vector<std::string>& commandLine = {}) {
        WriteBytes(config / "MARVEND.INI", ini);
        core.Attach(executor, files);
        EXPECT_TRUE(core.Create(commandLine).ok);
    }
    void TickAt(int hour, int minute) {
        clock.SetLocal(1993, 7, 4, hour, minute, 5);
        core.OnClockTick();
    }

    TempDir config;
    SettingsPaths paths = SettingsPathsIn(config.path(), "marvend");
    FakeClock clock;
    ScriptedUiHost host;
    RecordingExecutor executor;
    MainWindowState state;
    MainWindowCore core{state, host, clock, paths};
    ScheduleFileCommands files{state, host, paths};
};

}  // namespace marvend::file_flow
