// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui_host.h"

namespace marvend {

/// A UI host for flow tests: answers every question and dialog from a queue and records, in one
/// ordered list, what the logic asked and told. A question or dialog with nothing queued is a test
/// failure and is answered No or Cancel.
///
/// Recorded events:
///   "ask:<caption>|<text>" (Yes/No and Yes/No/Cancel), "message:<caption>|<text>" (icon in
///   `lastMessageIcon`), "notice:<caption>|<text>" (modeless: recorded and left open; icon in
///   `lastNoticeIcon`), "file:<title>", "edit:add" / "edit:edit", "password-set", "password",
///   "font:<style>", "about", "help", "beep", "message-window:<text>", "notify:<text>",
///   "late-message-window:<text>|<note>", "missed-items:<minutes>",
///   "title:<text>", "redraw-icon", "place:<l>,<t>,<r>,<b>", "end-program", "timer:<seconds>",
///   "timer-stop",
///   "listbox:<601|602>", "group-list:shown" / "group-list:hidden".
/// StateChanged is counted, not recorded.
class ScriptedUiHost : public UiHost {
  public:
    /// One try in the new-password dialog: both fields; none = Cancel.
    using PasswordSetTry = std::optional<std::pair<std::string, std::string>>;
    /// One try in the password dialog; none = Cancel.
    using PasswordTry = std::optional<std::string>;

    bool AskYesNo(std::string_view caption, std::string_view text) override;
    YesNoCancel AskYesNoCancel(std::string_view caption, std::string_view text) override;
    void ShowMessage(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void ShowNotice(std::string_view caption, std::string_view text, MessageIcon icon) override;
    std::string ApplicationName() const override { return applicationName; }

    std::optional<std::string> RunFileDialog(const FileDialogRequest& request) override;
    std::optional<EventFields> RunEditItemDialog(const EditItemRequest& request) override;
    bool RunPasswordSetDialog(PasswordSetCheck& check) override;
    bool RunPasswordDialog(PasswordCheck& check) override;
    std::optional<LogicalFont> RunFontDialog(const LogicalFont& initial,
                                             std::string_view styleName) override;
    std::optional<int> RunMissedItemsDialog(int minutes) override;
    void ShowAbout() override;
    void OpenHelpIndex() override;

    void Beep() override;
    void ShowMessageWindow(const std::string& text) override;
    void Notify(const std::string& text) override;
    void ShowLateMessageWindow(const std::string& text, const std::string& note) override;

    void SetTitle(std::string_view title) override;
    bool IsMinimised() const override { return minimised; }
    void RedrawIconClock() override;
    WindowRect PlaceWindow(const WindowRect& rect) override;
    ScreenMetrics MeasureScreen() const override { return metrics; }
    void EndProgram() override;

    bool StartClockTimer(int periodSeconds) override;
    void StopClockTimer() override;
    std::optional<bool> LocaleUses24Hour() const override { return locale24Hour; }

    void ListBoxChanged(ListBoxId which) override;
    void GroupListShown(bool shown) override;
    void StateChanged() override { ++stateChanges; }

    /// The recorded events whose text begins with `prefix`, in order.
    std::vector<std::string> EventsStartingWith(std::string_view prefix) const;
    /// Every question, message box and notice, in order (the "ask:", "message:" and "notice:"
    /// events).
    std::vector<std::string> Dialogue() const;
    /// True when every queue of answers has been used up.
    bool AllAnswersUsed() const;

    // Answers.
    std::deque<bool> yesNoAnswers;
    std::deque<YesNoCancel> yesNoCancelAnswers;
    std::deque<std::optional<std::string>> fileAnswers;
    std::deque<std::optional<EventFields>> editAnswers;
    std::deque<PasswordSetTry> passwordSetTries;
    std::deque<PasswordTry> passwordTries;
    std::deque<std::optional<LogicalFont>> fontAnswers;
    std::deque<std::optional<int>> missedItemsAnswers;

    /// Runs inside every modal question, message box and dialog before it is answered: a test
    /// puts clock ticks here to play the nested event loop.
    std::function<void()> duringModal;

    // The window and the desktop as the test wants them.
    std::string applicationName = "marvend";
    bool minimised = false;
    std::optional<bool> locale24Hour;
    ScreenMetrics metrics{16, 0, 7, 96, 96};
    bool timerCanStart = true;
    /// PlaceWindow answers with the rectangle asked for unless this is set.
    std::optional<WindowRect> placedRect;

    // What was recorded.
    std::vector<std::string> events;
    std::vector<EditItemRequest> editRequests;
    std::vector<FileDialogRequest> fileRequests;
    MessageIcon lastMessageIcon = MessageIcon::None;
    MessageIcon lastNoticeIcon = MessageIcon::None;
    std::string title;
    int stateChanges = 0;
    bool timerRunning = false;
    int timerPeriod = 0;

  private:
    void Modal();
};

}  // namespace marvend
