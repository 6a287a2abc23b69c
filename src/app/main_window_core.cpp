// SPDX-License-Identifier: MIT
#include "app/main_window_core.h"

#include <utility>

#include "engine/catch_up.h"

namespace marvend {

MainWindowCore::MainWindowCore(MainWindowState& state, UiHost& host, const Clock& clock,
                               SettingsPaths settings)
    : state_(state),
      host_(host),
      clock_(clock),
      settings_(std::move(settings)),
      lastMinuteFile_(settings_.marvendIni.parent_path() / kLastMinuteFileName),
      tick_(state, host, clock) {
    tick_.AttachLastMinuteFile(&lastMinuteFile_);
}

void MainWindowCore::Attach(ItemExecutor& executor, FileCommands& files) {
    executor_ = &executor;
    files_ = &files;
    tick_.Attach(executor_, files_);
}

void MainWindowCore::OnClockTick() {
    if (destroyed_) {
        return;
    }
    tick_.OnClockTick();
    if (destroyPending_ && !tick_.InPass()) {
        FinishDestroy();
    }
}

void MainWindowCore::OnTimeZoneChanged() {
    if (!destroyed_) {
        tick_.OnTimeZoneChanged();
        OnClockTick();
    }
}

void MainWindowCore::OnSettingsChange(std::optional<std::string_view> section) {
    if (!destroyed_) {
        tick_.OnSettingsChange(section);
    }
}

int MainWindowCore::NextWakeMilliseconds(std::int64_t nowMilliseconds) const {
    return marvend::NextWakeMilliseconds(nowMilliseconds, timerPeriodSeconds_);
}

void MainWindowCore::OpenForwardedFiles(const std::vector<std::string>& names) {
    if (!destroyed_ && files_ != nullptr) {
        files_->OpenForwardedFiles(names);
    }
}

void MainWindowCore::OnShowStateChanged() {
    tick_.UpdateTitle();
}

void MainWindowCore::OnWindowRectChanged(const WindowRect& rect) {
    if (!host_.IsMinimised()) {
        state_.windowRect = rect;
    }
}

void MainWindowCore::Beep() {
    host_.Beep();
}

void MainWindowCore::ShowMessageWindow(const std::string& text) {
    host_.ShowMessageWindow(text);
}

void MainWindowCore::Notify(const std::string& text) {
    if (state_.notify) {
        host_.Notify(text);
    }
}

void MainWindowCore::ShowErrorNotice(const std::string& caption, const std::string& text) {
    host_.ShowNotice(caption, text, MessageIcon::Stop);
}

void MainWindowCore::ShowLateMessageWindow(const std::string& text, CalendarTime due) {
    host_.ShowLateMessageWindow(text, LateMessageNote(due, state_.use24Hour));
}

void MainWindowCore::ReportSettingsWrite(const WriteStatus& status) {
    if (status.ok) {
        return;
    }
    std::string text = "Cannot write the settings file";
    if (!status.message.empty()) {
        text += ":\n" + status.message;
    }
    host_.ShowMessage(host_.ApplicationName(), text, MessageIcon::Exclamation);
}

}  // namespace marvend
