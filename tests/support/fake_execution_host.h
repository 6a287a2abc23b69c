// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/execution_host.h"

namespace marvend {

/// Records what carrying out items asked of the program, in one ordered list of events
/// ("beep", "message:<text>", "notify:<text>", "notice:<caption>|<text>", "query"), and answers
/// the end-of-session questions from a queue (true once the queue is empty).
class FakeExecutionHost : public ExecutionHost {
  public:
    void Beep() override { events.push_back("beep"); }
    void ShowMessageWindow(const std::string& text) override {
        events.push_back("message:" + text);
    }
    void Notify(const std::string& text) override { events.push_back("notify:" + text); }
    void ShowErrorNotice(const std::string& caption, const std::string& text) override {
        events.push_back("notice:" + caption + "|" + text);
    }
    void ShowLateMessageWindow(const std::string& text, CalendarTime due) override {
        events.push_back("late-message:" + text + "|" + Format(due, "%m/%d %H:%M"));
    }
    bool AskBeforeEndingSession() override {
        events.push_back("query");
        if (onAsk) {
            onAsk();
        }
        if (endSessionAnswers.empty()) {
            return true;
        }
        const bool answer = endSessionAnswers.front();
        endSessionAnswers.pop_front();
        return answer;
    }

    std::deque<bool> endSessionAnswers;
    /// Runs while the end-of-session questions are open, before they are answered.
    std::function<void()> onAsk;
    std::vector<std::string> events;
};

}  // namespace marvend
