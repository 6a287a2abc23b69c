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
    // The tick keeps the address of this object's own member; tick_ is declared after
    // lastMinuteFile_, so it is built after the file and destroyed before it.
    tick_.AttachLastMinuteFile(&lastMinuteFile_);
}

void MainWindowCore::Attach(ItemExecutor& executor, FileCommands& files) {
    executor_ = &executor;
    files_ = &files;
    // Until Attach, files_ is null, and Create, OpenForwardedFiles and the closing writes skip
    // every file step.
    tick_.Attach(executor_, files_);
}

void MainWindowCore::OnClockTick() {
    if (destroyed_) {
        return;
    }
    tick_.OnClockTick();
    // A Destroy deferred because a pass was running is finished on the first tick that finds no
    // pass, and only then are the lists emptied.
    if (destroyPending_ && !tick_.InPass()) {
        FinishDestroy();
    }
    OpenHeldForwardedFiles();
}

void MainWindowCore::OnTimeZoneChanged() {
    if (!destroyed_) {
        tick_.OnTimeZoneChanged();
        // The tick runs at once, so the current minute is judged in the new zone without waiting
        // for the timer.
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
    if (destroyed_ || files_ == nullptr) {
        return;
    }
    // Handed over while a pass waits for the group file's share (that wait serves the event
    // loop): opening may ask about unsaved changes, and no question is asked inside a pass, nor
    // may a schedule change under it. The files are opened once the pass is over.
    if (tick_.InPass()) {
        heldForwardedFiles_.push_back(names);
        return;
    }
    files_->OpenForwardedFiles(names);
}

void MainWindowCore::OpenHeldForwardedFiles() {
    while (!heldForwardedFiles_.empty() && !tick_.InPass() && !destroyed_ && !destroyPending_) {
        // Each batch is moved out and erased before it is opened, so the loop never sees it again;
        // batches open in the order they were handed over.
        const std::vector<std::string> names = std::move(heldForwardedFiles_.front());
        heldForwardedFiles_.erase(heldForwardedFiles_.begin());
        OpenForwardedFiles(names);
    }
}

void MainWindowCore::OnShowStateChanged() {
    tick_.UpdateTitle();
}

void MainWindowCore::OnWindowRectChanged(const WindowRect& rect) {
    // While minimised the rectangle is ignored, so windowRect keeps the last normal or maximised
    // place that closing writes.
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
    // Notifications follow the option; message windows, beeps and notices are always passed on.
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
    // An empty message leaves the first sentence alone, without a colon.
    if (!status.message.empty()) {
        text += ":\n" + status.message;
    }
    host_.ShowMessage(host_.ApplicationName(), text, MessageIcon::Exclamation);
}

}  // namespace marvend
