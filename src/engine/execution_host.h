// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "model/calendar_time.h"

namespace marvend {

/// What carrying out items needs from the program around it: the beep, the message window,
/// an error notice and the program's own end-of-session questions. The main window state
/// implements it; tests use a scripted fake.
class ExecutionHost {
  public:
    virtual ~ExecutionHost() = default;

    /// The default system beep.
    virtual void Beep() = 0;

    /// Opens a modeless message window showing a copy of `text` (an empty text still opens one)
    /// and returns at once; the window lives on by itself until the user closes it.
    virtual void ShowMessageWindow(const std::string& text) = 0;
    /// The same for a message made up late: the window says under its text when it was due.
    virtual void ShowLateMessageWindow(const std::string& text, CalendarTime due) = 0;

    /// A desktop notification showing `text`, when the user wants them; nothing (silently) where
    /// no notification service answers. Returns at once.
    virtual void Notify(const std::string& text) = 0;

    /// A notice with the stop icon and an OK button. Modeless: shown and left, returns at once,
    /// so the pass goes on and later minutes are not held up.
    virtual void ShowErrorNotice(const std::string& caption, const std::string& text) = 0;

    /// The program's own end-of-session questions (unsaved schedules), asked before a restart or
    /// reboot request as the desktop would ask every program. True when the session may end;
    /// false as well when the program is closing meanwhile, so a closed program ends no session.
    virtual bool AskBeforeEndingSession() = 0;
};

}  // namespace marvend
