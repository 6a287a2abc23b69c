// SPDX-License-Identifier: MIT
// Making up missed minutes at start and the two commands about not missing items: Start at Login
// and Run Missed Items.

#include <algorithm>

#include "app/main_window_core.h"
#include "engine/catch_up.h"

namespace marvend {

void MainWindowCore::MakeUpMissedAtStart() {
    if (destroyed_ || startMadeUp_) {
        return;
    }
    startMadeUp_ = true;
    tick_.MakeUpMissedAtStart(lastRunMinute_);
    if (destroyPending_ && !tick_.InPass()) {
        FinishDestroy();
    }
    OpenHeldForwardedFiles();
}

void MainWindowCore::ReadStartAtLogin() {
    state_.startAtLogin = startAtLogin_ != nullptr && startAtLogin_->IsOn();
}

void MainWindowCore::ToggleStartAtLogin() {
    if (startAtLogin_ == nullptr) {
        return;
    }
    const WriteStatus status = startAtLogin_->Set(!startAtLogin_->IsOn());
    ReadStartAtLogin();
    host_.StateChanged();
    if (!status.ok) {
        host_.ShowMessage(host_.ApplicationName(),
                          "Cannot change whether Marvend starts at login:\n" + status.message,
                          MessageIcon::Exclamation);
    }
}

void MainWindowCore::ChooseCatchUpMinutes() {
    const std::optional<int> chosen = host_.RunMissedItemsDialog(state_.catchUpMinutes);
    if (!chosen) {
        return;
    }
    const bool wasOff = state_.catchUpMinutes == 0;
    state_.catchUpMinutes = static_cast<std::uint16_t>(std::clamp(*chosen, 0, kCatchUpMinutesMax));
    host_.StateChanged();
    ReportSettingsWrite(WriteCatchUpMinutes(settings_, state_.catchUpMinutes));
    if (wasOff && state_.catchUpMinutes > 0) {
        // The record starts now: minutes before this one were handled, or deliberately not.
        tick_.RecordCurrentMinute();
    }
}

}  // namespace marvend
