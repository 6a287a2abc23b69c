// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "engine/execution_host.h"
#include "engine/item_executor.h"
#include "engine/launcher.h"
#include "engine/power.h"

namespace marvend {

/// The caption of the box that reports a log file that could not be written.
inline constexpr std::string_view kLogErrorCaption = "Marvend";

/// What ends the command text of a log line of a command line made up late.
inline constexpr std::string_view kLateLogMark = " (late)";

/// Carries out due items by their action: launches command lines (and logs them when asked),
/// beeps and shows messages, and passes restart and reboot requests on after the program's own
/// end-of-session questions. Nothing here stops the pass: every failure is reported and the pass
/// goes on with the next item.
///
/// A restart or reboot request is only noted during the pass; its questions are asked by
/// RunPendingRequests once the pass is over, and their answer acts when given. One request is
/// pending at a time: another one due meanwhile is not started (the log says so when it is on).
class ActionExecutor final : public ItemExecutor {
  public:
    /// `logPath` is the full path of MARVEND.LOG; `errors` receives failed restart requests.
    ActionExecutor(Launcher& launcher, ExecutionHost& host, Power& power, std::string logPath,
                   std::ostream& errors);

    void CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) override;
    void RunPendingRequests() override;
    /// As CarryOut, but a message window says when it was due, a log line shows the minute it was
    /// due followed by kLateLogMark, and restart and reboot requests are never carried out late.
    void CarryOutLate(const MarvendEvent& item, CalendarTime due, bool printLog) override;

    const std::string& logPath() const { return logPath_; }

  private:
    void RunCommandLine(const MarvendEvent& item, CalendarTime now, bool printLog,
                        std::string_view logMark);
    void RequestPower(ActionKind kind, CalendarTime now, bool printLog);
    void ReportLogFailure(CalendarTime now, const std::string& reason);

    Launcher& launcher_;
    ExecutionHost& host_;
    Power& power_;
    std::string logPath_;
    std::ostream& errors_;
    /// The minute (tick time rounded down) of the last log failure shown, so a broken log is
    /// reported at most once per minute however many items fail to write it.
    std::optional<CalendarTime> lastLogFailureMinute_;
    /// The restart or reboot request waiting for its questions, or being asked them.
    std::optional<ActionKind> pendingPower_;
    bool askingPower_ = false;
};

/// The caption of the box that shows a failed test launch.
inline constexpr std::string_view kTestErrorCaption = "Error";

/// What the Edit dialog's Test button does with the dialog's current values: a command line is
/// launched exactly as a due item would be (never logged); a message beeps and opens a message
/// window; restart kinds do nothing. Returns the error text the dialog shows in a box captioned
/// kTestErrorCaption when a launch failed, else nothing.
std::optional<std::string> TestItemAction(std::uint16_t action, const std::string& text,
                                          const std::string& workingDir, std::uint16_t showCommand,
                                          Launcher& launcher, ExecutionHost& host);

}  // namespace marvend
