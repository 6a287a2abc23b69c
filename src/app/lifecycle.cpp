// SPDX-License-Identifier: MIT
// Creation, closing, the end of the session and destruction of the main window.

#include <algorithm>

#include "app/group_display.h"
#include "app/main_window_core.h"

namespace marvend {
namespace {

std::int16_t ToInt16(int value) {
    return static_cast<std::int16_t>(value);
}

}  // namespace

CreateStatus MainWindowCore::Create(const std::vector<std::string>& commandLine) {
    // A settings file that exists but cannot be read gives the defaults; say so, so the user
    // knows why the remembered options and files are missing.
    std::vector<std::string> settingsProblems;
    const Settings settings = ReadSettings(settings_, &settingsProblems);
    for (const std::string& problem : settingsProblems) {
        host_.ShowMessage(host_.ApplicationName(), problem, MessageIcon::Exclamation);
    }

    // The icon clock's font: the stored face, then the fixed fields, then the stored height and
    // style.
    state_.iconLogFont.faceName = settings.iconFont.face.substr(0, kFaceNameMax);
    SetIconFontDefaults(state_.iconLogFont);
    state_.iconLogFont.height = settings.iconFont.height;
    state_.iconLogFont.italic = settings.iconFont.italic ? 1 : 0;
    if (settings.iconFont.weight == kBoldWeight) {
        state_.iconLogFont.weight = kBoldWeight;
    }

    timerPeriodSeconds_ = std::clamp<int>(settings.timeUpdateInterval, 1, 60);
    if (!host_.StartClockTimer(timerPeriodSeconds_)) {
        return {false, "The clock timer cannot be started"};
    }
    state_.lastTick = clock_.Now();
    state_.alwaysOnTop = settings.alwaysOnTop;

    state_.privateFile.clear();
    state_.groupFile.clear();
    state_.groupMode = false;
    state_.displayGroup = false;
    state_.supervisor = false;
    state_.privateModified = false;
    state_.groupModified = false;

    const ScreenMetrics metrics = host_.MeasureScreen();
    state_.listTop = ToInt16(5 * (metrics.charHeight + metrics.externalLeading));
    state_.marginX = ToInt16(metrics.pixelsPerInchX / 4);
    state_.marginY = ToInt16(metrics.pixelsPerInchY / 4);
    state_.charWidthX2 = ToInt16(2 * metrics.averageCharWidth);
    state_.charHeight = ToInt16(metrics.charHeight);

    state_.privateListBox.ResetContent();
    state_.privateList.ClearItems();
    state_.groupList.ClearItems();

    state_.deleteAfterExecute = settings.deleteAfterExecute;
    state_.displayDate = settings.displayDate;
    state_.printLog = settings.printLog;
    state_.loadOnStartup = settings.loadOnStartup;
    state_.hideIcon = settings.hideIcon;
    state_.notify = settings.notify;
    state_.use24Hour = Use24HourFrom(host_.LocaleUses24Hour(), kUse24HourDefaultAtCreation) != 0;
    state_.groupRefreshMinutes =
        static_cast<std::uint16_t>(std::clamp<int>(settings.groupRefreshRate, 1, 59));
    state_.catchUpMinutes = settings.catchUpMinutes;
    lastRunMinute_ = lastMinuteFile_.Read();
    startMadeUp_ = false;
    ReadStartAtLogin();

    if (files_ != nullptr) {
        files_->OpenCommandLineFiles(commandLine);
        // A file named on the command line wins over the remembered file of its kind; the
        // remembered file of the other kind is still opened.
        if (state_.loadOnStartup) {
            if (state_.privateFile.empty()) {
                files_->OpenRememberedPrivateFile();
            }
            if (state_.groupFile.empty()) {
                files_->OpenRememberedGroupFile();
            }
        }
        // Changes kept when the program was last stopped without questions come back on Yes.
        files_->OfferKeptChanges();
    }

    const WindowKeys& place = settings.window;
    state_.windowRect = host_.PlaceWindow(
        {place.x, place.y, ToInt16(place.x + place.width), ToInt16(place.y + place.height)});
    SelectPrivateList(state_, host_);
    return {};
}

bool MainWindowCore::AskAboutUnsavedChanges() {
    if (state_.privateModified && !ConfirmDiscard(host_, DiscardQuestion::PrivateClose)) {
        return false;
    }
    if (state_.groupModified && !ConfirmDiscard(host_, DiscardQuestion::GroupClose)) {
        return false;
    }
    return true;
}

void MainWindowCore::WriteClosingKeys() {
    if (files_ != nullptr) {
        files_->WriteFileKeys();
    }
    const WindowRect& rect = state_.windowRect;
    ReportSettingsWrite(WriteWindowKeys(
        settings_,
        {rect.left, rect.top, ToInt16(rect.right - rect.left), ToInt16(rect.bottom - rect.top)}));
}

bool MainWindowCore::Close() {
    if (destroyed_) {
        return true;
    }
    // Nothing is saved here: Yes discards unsaved changes.
    if (!AskAboutUnsavedChanges()) {
        return false;
    }
    WriteClosingKeys();
    Destroy();
    host_.EndProgram();
    return true;
}

bool MainWindowCore::QueryEndSession() {
    if (destroyed_) {
        return true;
    }
    if (!AskAboutUnsavedChanges()) {
        return false;
    }
    WriteClosingKeys();
    return true;
}

std::string MainWindowCore::KeepEverything() {
    // Nothing may be shown here: failures are collected for the caller.
    std::string problems;
    const auto note = [&problems](const WriteStatus& status) {
        if (!status.ok) {
            problems += "Cannot write the settings file: " + status.message + "\n";
        }
    };
    note(marvend::WriteFileKeys(settings_, state_.privateFile, state_.groupFile));
    const WindowRect& rect = state_.windowRect;
    note(WriteWindowKeys(settings_, {rect.left, rect.top, ToInt16(rect.right - rect.left),
                                     ToInt16(rect.bottom - rect.top)}));
    std::string kept;
    if (files_ != nullptr && !files_->KeepUnsavedChanges(&kept)) {
        problems += "Unsaved changes could not be kept: " + kept;
    }
    return problems;
}

std::string MainWindowCore::EndWithoutQuestions() {
    if (destroyed_) {
        return {};
    }
    std::string problems = KeepEverything();
    Destroy();
    host_.EndProgram();
    return problems;
}

std::string MainWindowCore::EndSessionWithoutQuestions() {
    return destroyed_ ? std::string() : KeepEverything();
}

bool MainWindowCore::AskBeforeEndingSession() {
    // A program that is closing asks nothing more and ends no session.
    if (destroyed_ || destroyPending_) {
        return false;
    }
    return QueryEndSession() && !destroyed_ && !destroyPending_;
}

void MainWindowCore::Destroy() {
    if (destroyed_) {
        return;
    }
    host_.StopClockTimer();
    tick_.Stop();
    if (tick_.InPass()) {
        // A pass is walking a list inside a question; the lists go when it is finished.
        destroyPending_ = true;
        return;
    }
    FinishDestroy();
}

void MainWindowCore::FinishDestroy() {
    destroyPending_ = false;
    destroyed_ = true;
    tick_.Stop();
    state_.privateList.ClearItems();
    state_.privateListBox.ResetContent();
    state_.groupList.ClearItems();
    if (state_.displayGroup) {
        state_.groupListBox.reset();
    }
}

}  // namespace marvend
