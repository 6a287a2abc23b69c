// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "app/main_window_core.h"
#include "app/main_window_state.h"
#include "app/settings.h"
#include "model/marvend_event.h"
#include "support/fake_clock.h"
#include "support/recording_executor.h"
#include "support/recording_file_commands.h"
#include "support/scripted_ui_host.h"
#include "support/temp_dir.h"

namespace marvend {

/// The main window's logic wired to a scripted UI host, a fake clock (1993-07-04 10:00:30), a
/// recording executor, recording file commands and a temporary configuration directory.
struct CoreRig {
    CoreRig() { core.Attach(executor, files); }

    /// Replaces MARVEND.INI with this text.
    void WriteIni(const std::string& text) const {
        std::ofstream(paths.marvendIni, std::ios::binary) << text;
    }
    std::string IniText() const { return TempDir::ReadFile(paths.marvendIni.string()); }

    TempDir dir;
    SettingsPaths paths = SettingsPathsIn(dir.path(), "marvend");
    FakeClock clock;
    ScriptedUiHost host;
    RecordingExecutor executor;
    RecordingFileCommands files;
    MainWindowState state;
    MainWindowCore core{state, host, clock, paths};
};

/// An item that fires once, at this local minute.
inline std::unique_ptr<MarvendEvent> OneDayItem(int year, int month, int day, int hour, int minute,
                                                std::string text) {
    EventFields fields;
    fields.start = FromLocal(year, month, day, hour, minute, 0);
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::OneDayOnly);
    fields.text = std::move(text);
    return std::make_unique<MarvendEvent>(fields);
}

/// An item that fires every minute of every day.
inline std::unique_ptr<MarvendEvent> EveryMinuteItem(std::string text) {
    EventFields fields;
    fields.start = FromLocal(1993, 1, 1, 0, 0, 0);
    fields.until = FromLocal(1993, 1, 1, 23, 59, 0);
    fields.repeatEvery = 1;
    fields.repeatMinutes = 1;
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::DailyWeekly);
    fields.weekdays = 0x7F;
    fields.text = std::move(text);
    return std::make_unique<MarvendEvent>(fields);
}

}  // namespace marvend
