// SPDX-License-Identifier: MIT
#include "engine/action_executor.h"

#include <ostream>

#include "engine/log_file.h"

namespace marvend {

// Keeps references to the launcher, host, power and error stream, so those must live as long as
// the executor; only the log path is owned.
ActionExecutor::ActionExecutor(Launcher& launcher, ExecutionHost& host, Power& power,
                               std::string logPath, std::ostream& errors)
    : launcher_(launcher),
      host_(host),
      power_(power),
      logPath_(std::move(logPath)),
      errors_(errors) {}

void ActionExecutor::CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) {
    // m_action is a plain number from the file, so it is compared with each ActionKind cast to the
    // field's type, and any other value falls to default.
    switch (item.m_action) {
        case static_cast<std::uint16_t>(ActionKind::CommandLine):
            // An empty mark, so a log line of an on-time command shows the command text alone.
            RunCommandLine(item, now, printLog, {});
            break;
        case static_cast<std::uint16_t>(ActionKind::Message):
            host_.Beep();
            host_.ShowMessageWindow(item.m_text);
            // Reaches a user whose screen is locked or who works on another desktop.
            host_.Notify(item.m_text);
            break;
        case static_cast<std::uint16_t>(ActionKind::RestartWindows):
            // Only noted here; the questions and the actual power call come later in
            // RunPendingRequests.
            RequestPower(ActionKind::RestartWindows, now, printLog);
            break;
        case static_cast<std::uint16_t>(ActionKind::RebootSystem):
            RequestPower(ActionKind::RebootSystem, now, printLog);
            break;
        default:
            break;  // an action this program does not know does nothing
    }
}

void ActionExecutor::CarryOutLate(const MarvendEvent& item, CalendarTime due, bool printLog) {
    switch (item.m_action) {
        case static_cast<std::uint16_t>(ActionKind::CommandLine):
            // `due` serves as the log time, so the late line carries the missed minute and not the
            // minute of the catch-up.
            RunCommandLine(item, due, printLog, kLateLogMark);
            break;
        case static_cast<std::uint16_t>(ActionKind::Message):
            host_.Beep();
            host_.ShowLateMessageWindow(item.m_text, due);
            host_.Notify(item.m_text);
            break;
        default:
            break;  // restart and reboot requests are never made up
    }
}

void ActionExecutor::RunCommandLine(const MarvendEvent& item, CalendarTime now, bool printLog,
                                    std::string_view logMark) {
    const LaunchResult result =
        launcher_.LaunchCommandLine(item.m_text, item.m_workingDir, item.m_showCommand);
    // A failed launch is only notified and does not return early; with logging on it is still
    // written to the log together with its result.
    if (!LaunchSucceeded(result)) {
        host_.Notify("Cannot start " + item.m_text + ": " + LaunchFailureReason(result));
    }
    if (!printLog) {
        return;
    }
    // The logged text is the command followed by the mark, for example a command text "backup.sh"
    // made up late is logged as "backup.sh (late)".
    const LogWriteResult written =
        AppendToLog(logPath_, now, item.m_text + std::string(logMark), result);
    if (!written.ok) {
        ReportLogFailure(now, written.reason);
    }
}

void ActionExecutor::ReportLogFailure(CalendarTime now, const std::string& reason) {
    // Every later item of the minute would fail the same way; one box per minute is enough, and
    // the pass goes on so that no item is skipped for the log's sake.
    const CalendarTime minute = now - now % 60;
    if (lastLogFailureMinute_ == minute) {
        return;
    }
    lastLogFailureMinute_ = minute;
    const std::string text = "The log file " + logPath_ + " could not be written: " + reason;
    host_.Notify(text);
    host_.ShowErrorNotice(std::string(kLogErrorCaption), text);
}

void ActionExecutor::RequestPower(ActionKind kind, CalendarTime now, bool printLog) {
    // pendingPower_ stays set while the questions are open, so a request arriving then, or while
    // one waits, is dropped and not queued; only the log records it.
    if (pendingPower_) {
        if (printLog) {
            const std::string what = kind == ActionKind::RebootSystem ? "Reboot" : "Restart";
            const LogWriteResult written = AppendLogNote(
                logPath_, now, what + " request not started: another one is waiting for an answer");
            if (!written.ok) {
                ReportLogFailure(now, written.reason);
            }
        }
        return;
    }
    pendingPower_ = kind;
}

void ActionExecutor::RunPendingRequests() {
    // askingPower_ stops a later pass that runs while the questions are open from asking them a
    // second time for the same request.
    if (!pendingPower_ || askingPower_) {
        return;
    }
    askingPower_ = true;
    const bool reboot = *pendingPower_ == ActionKind::RebootSystem;
    // The desktop would ask every program first, this one included; a refusal ends the request.
    // Later minutes' passes run while the questions are open.
    if (host_.AskBeforeEndingSession()) {
        // A reboot request calls Reboot; a restart request ends the session through EndSession.
        const PowerResult result = reboot ? power_.Reboot() : power_.EndSession();
        if (!result.ok) {
            const std::string what = reboot ? "Restarting the computer" : "Ending the session";
            // A failure is reported three ways: on `errors` (flushed at once), as a notification,
            // and in an error box.
            errors_ << "marvend: " << what << " failed: " << result.message << '\n';
            errors_.flush();
            host_.Notify(what + " failed: " + result.message);
            host_.ShowErrorNotice(std::string(kLogErrorCaption),
                                  what + " failed: " + result.message);
        }
    }
    // Cleared after a refusal, a failure or success alike, so the next restart or reboot item can
    // be noted again.
    pendingPower_.reset();
    askingPower_ = false;
}

std::optional<std::string> TestItemAction(std::uint16_t action, const std::string& text,
                                          const std::string& workingDir, std::uint16_t showCommand,
                                          Launcher& launcher, ExecutionHost& host) {
    // Nothing is logged and no power request is made; restart and reboot kinds fall through to
    // nullopt.
    if (action == static_cast<std::uint16_t>(ActionKind::CommandLine)) {
        const LaunchResult result = launcher.LaunchCommandLine(text, workingDir, showCommand);
        if (!LaunchSucceeded(result)) {
            return LaunchErrorText(result);
        }
    } else if (action == static_cast<std::uint16_t>(ActionKind::Message)) {
        host.Beep();
        host.ShowMessageWindow(text);
    }
    return std::nullopt;
}

}  // namespace marvend
