// SPDX-License-Identifier: MIT
#include "support/scripted_ui_host.h"

#include <gtest/gtest.h>

namespace marvend {
namespace {

// Takes the front answer of a queue. An empty queue adds a non-fatal gtest failure and yields
// nullopt, so the caller sees the same result as a Cancel the test queued on purpose. The failure
// message names the dialog through `what`.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& queue, std::string_view what) {
    if (queue.empty()) {
        ADD_FAILURE() << "no answer queued for " << what;
        return std::nullopt;
    }
    // Moved out because the answers can hold strings or whole EventFields.
    auto answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

// Each modal method records its event before calling this and takes its answer after it. So when a
// tick inside `duringModal` raises another question, that nested question takes the front answer
// first. With yesNoAnswers {true, false}, the nested question gets true and the outer one false.
void ScriptedUiHost::Modal() {
    if (duringModal) {
        duringModal();
    }
}

bool ScriptedUiHost::AskYesNo(std::string_view caption, std::string_view text) {
    events.push_back("ask:" + std::string(caption) + "|" + std::string(text));
    Modal();
    // Nothing queued: the test fails and the question is answered No.
    if (yesNoAnswers.empty()) {
        ADD_FAILURE() << "no answer queued for the question " << text;
        return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
}

YesNoCancel ScriptedUiHost::AskYesNoCancel(std::string_view caption, std::string_view text) {
    events.push_back("ask:" + std::string(caption) + "|" + std::string(text));
    Modal();
    // Nothing queued: the test fails and the question is answered Cancel.
    if (yesNoCancelAnswers.empty()) {
        ADD_FAILURE() << "no answer queued for the question " << text;
        return YesNoCancel::Cancel;
    }
    const YesNoCancel answer = yesNoCancelAnswers.front();
    yesNoCancelAnswers.pop_front();
    return answer;
}

void ScriptedUiHost::ShowMessage(std::string_view caption, std::string_view text,
                                 MessageIcon icon) {
    events.push_back("message:" + std::string(caption) + "|" + std::string(text));
    // Only the icon of the most recent message box is kept.
    lastMessageIcon = icon;
    Modal();
}

void ScriptedUiHost::ShowNotice(std::string_view caption, std::string_view text, MessageIcon icon) {
    // Modeless: nothing runs "inside" it, the caller goes on at once.
    events.push_back("notice:" + std::string(caption) + "|" + std::string(text));
    lastNoticeIcon = icon;
}

// The request is stored before `duringModal` runs, so a test can inspect it from inside the hook.
std::optional<std::string> ScriptedUiHost::RunFileDialog(const FileDialogRequest& request) {
    events.push_back("file:" + request.title);
    fileRequests.push_back(request);
    Modal();
    return Next(fileAnswers, "the file dialog " + request.title);
}

std::optional<EventFields> ScriptedUiHost::RunEditItemDialog(const EditItemRequest& request) {
    // Only the mode is recorded as an event; the full request is kept in editRequests.
    events.push_back(request.mode == EditItemMode::Add ? "edit:add" : "edit:edit");
    editRequests.push_back(request);
    Modal();
    return Next(editAnswers, "the Edit Schedule Item dialog");
}

bool ScriptedUiHost::RunPasswordSetDialog(PasswordSetCheck& check) {
    events.push_back("password-set");
    Modal();
    // `duringModal` has already run once, before any try. Each queued try is offered to `check` in
    // turn, and a refused try is used up before the next one. With tries {("a","b"), ("x","x")},
    // if the check refuses the first and accepts the second, both are consumed and the result is
    // true. A queued nullopt ends the dialog as Cancel.
    while (true) {
        if (passwordSetTries.empty()) {
            ADD_FAILURE() << "no try queued for the new-password dialog";
            return false;
        }
        const PasswordSetTry attempt = passwordSetTries.front();
        passwordSetTries.pop_front();
        if (!attempt) {
            return false;
        }
        if (check.Accept(attempt->first, attempt->second)) {
            return true;
        }
    }
}

bool ScriptedUiHost::RunPasswordDialog(PasswordCheck& check) {
    events.push_back("password");
    Modal();
    // Same loop as the new-password dialog: tries go to the check until one is accepted, a nullopt
    // cancels, or the queue runs out.
    while (true) {
        if (passwordTries.empty()) {
            ADD_FAILURE() << "no try queued for the password dialog";
            return false;
        }
        const PasswordTry attempt = passwordTries.front();
        passwordTries.pop_front();
        if (!attempt) {
            return false;
        }
        if (check.Accept(*attempt)) {
            return true;
        }
    }
}

// The starting font is ignored; the result comes only from fontAnswers.
std::optional<LogicalFont> ScriptedUiHost::RunFontDialog(const LogicalFont& /*initial*/,
                                                         std::string_view styleName) {
    events.push_back("font:" + std::string(styleName));
    Modal();
    return Next(fontAnswers, "the font dialog");
}

void ScriptedUiHost::ShowAbout() {
    events.push_back("about");
    Modal();
}

// Not modal, so `duringModal` does not run.
void ScriptedUiHost::OpenHelpIndex() {
    events.push_back("help");
}

void ScriptedUiHost::Beep() {
    events.push_back("beep");
}

void ScriptedUiHost::ShowMessageWindow(const std::string& text) {
    events.push_back("message-window:" + text);
}

void ScriptedUiHost::Notify(const std::string& text) {
    events.push_back("notify:" + text);
}

void ScriptedUiHost::ShowLateMessageWindow(const std::string& text, const std::string& note) {
    events.push_back("late-message-window:" + text + "|" + note);
}

// `duringModal` is not run here; only the event and the queued answer are involved.
std::optional<int> ScriptedUiHost::RunMissedItemsDialog(int minutes) {
    events.push_back("missed-items:" + std::to_string(minutes));
    if (missedItemsAnswers.empty()) {
        ADD_FAILURE() << "no answer queued for the Run Missed Items dialog";
        return std::nullopt;
    }
    const auto answer = missedItemsAnswers.front();
    missedItemsAnswers.pop_front();
    return answer;
}

void ScriptedUiHost::SetTitle(std::string_view text) {
    title = std::string(text);
    events.push_back("title:" + title);
}

void ScriptedUiHost::RedrawIconClock() {
    events.push_back("redraw-icon");
}

WindowRect ScriptedUiHost::PlaceWindow(const WindowRect& rect) {
    events.push_back("place:" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
                     std::to_string(rect.right) + "," + std::to_string(rect.bottom));
    // Returns the rectangle the test set in placedRect if there is one, otherwise the rectangle
    // asked for.
    return placedRect.value_or(rect);
}

void ScriptedUiHost::EndProgram() {
    events.push_back("end-program");
}

bool ScriptedUiHost::StartClockTimer(int periodSeconds) {
    events.push_back("timer:" + std::to_string(periodSeconds));
    // The period is recorded even when the start is refused. timerRunning then stays false and
    // false is returned.
    timerPeriod = periodSeconds;
    timerRunning = timerCanStart;
    return timerCanStart;
}

void ScriptedUiHost::StopClockTimer() {
    events.push_back("timer-stop");
    timerRunning = false;
}

void ScriptedUiHost::ListBoxChanged(ListBoxId which) {
    // The list box id is recorded as its integer value.
    events.push_back("listbox:" + std::to_string(static_cast<int>(which)));
}

void ScriptedUiHost::GroupListShown(bool shown) {
    events.push_back(shown ? "group-list:shown" : "group-list:hidden");
}

std::vector<std::string> ScriptedUiHost::EventsStartingWith(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& event : events) {
        if (event.starts_with(prefix)) {
            found.push_back(event);
        }
    }
    return found;
}

// Leaves out file and other dialogs, windows and notifications; only questions, message boxes and
// notices are kept.
std::vector<std::string> ScriptedUiHost::Dialogue() const {
    std::vector<std::string> found;
    for (const auto& event : events) {
        if (event.starts_with("ask:") || event.starts_with("message:") ||
            event.starts_with("notice:")) {
            found.push_back(event);
        }
    }
    return found;
}

// Only the answer queues are checked; `duringModal` and placedRect are not part of this.
bool ScriptedUiHost::AllAnswersUsed() const {
    return yesNoAnswers.empty() && yesNoCancelAnswers.empty() && fileAnswers.empty() &&
           editAnswers.empty() && passwordSetTries.empty() && passwordTries.empty() &&
           fontAnswers.empty() && missedItemsAnswers.empty();
}

}  // namespace marvend
