// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "engine/launcher.h"
#include "engine/power.h"
#include "model/calendar_time.h"
#include "model/clock.h"
#include "platform/sound_events.h"
#include "platform/xdg_autostart.h"
#include "ui/main_window.h"
#include "ui/marvend_app.h"

namespace marvend::testing_ui {

/// A clock the test sets.
class SetClock final : public Clock {
  public:
    CalendarTime now = FromLocal(2026, 3, 5, 9, 30, 10);
    CalendarTime Now() const override { return now; }
};

/// Records what would have been launched; starts nothing.
class RecordingLauncher final : public Launcher {
  public:
    struct Launch {
        std::string text, workingDir;
        std::uint16_t show;
    };
    std::vector<Launch> launches;
    LaunchResult result = 33;
    LaunchResult LaunchCommandLine(const std::string& text, const std::string& workingDir,
                                   std::uint16_t show) override {
        launches.push_back({text, workingDir, show});
        return result;
    }
};

/// Never ends a session or reboots.
class RefusingPower final : public Power {
  public:
    int requests = 0;
    PowerResult EndSession() override {
        ++requests;
        return {false, "not in tests"};
    }
    PowerResult Reboot() override {
        ++requests;
        return {false, "not in tests"};
    }
};

/// Records the event sounds asked for; plays nothing.
class RecordingSounds final : public SoundEvents {
  public:
    std::vector<std::pair<std::string, std::string>> played;
    bool Play(const std::string& eventId, const std::string& description) override {
        played.emplace_back(eventId, description);
        return true;
    }
};

/// The whole desktop program over a temporary configuration directory, with a set clock and
/// fakes for launching and power, its window shown on the offscreen platform.
class MarvendUiTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        MarvendAppOptions options;
        options.configDirectory = home_.path().toStdString();
        options.programPath = "/usr/bin/marvend";
        options.launcher = &launcher_;
        options.power = &power_;
        options.clock = &clock_;
        options.helpIndex = helpIndex_;
        options.sounds = &sounds_;
        // Start at Login writes here, never into the tester's own autostart directory.
        autostart_ = std::make_unique<XdgAutostart>(
            home_.filePath(QStringLiteral("autostart")).toStdString(), "marvend --minimized");
        options.startAtLogin = autostart_.get();
        app_ = std::make_unique<MarvendApp>(options);
    }

    void Start(const std::vector<std::string>& arguments = {}) {
        ASSERT_TRUE(app_->Create(arguments).ok);
        window().show();
        QApplication::processEvents();
    }

    void TearDown() override {
        // Nothing is saved by the tests: drop the changes so closing asks nothing.
        if (app_) {
            app_->state().privateModified = false;
            app_->state().groupModified = false;
        }
        app_.reset();
    }

    MainWindow& window() { return app_->window(); }
    MainWindowState& state() { return app_->state(); }
    std::string HomeFile(const char* name) const {
        return home_.filePath(QString::fromLatin1(name)).toStdString();
    }

    QTemporaryDir home_;
    QString helpIndex_;  ///< set before SetUp for tests of the help window
    SetClock clock_;
    RecordingLauncher launcher_;
    RefusingPower power_;
    RecordingSounds sounds_;
    std::unique_ptr<XdgAutostart> autostart_;
    std::unique_ptr<MarvendApp> app_;
};

}  // namespace marvend::testing_ui
