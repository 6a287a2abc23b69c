#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/execution_host.h"

namespace marvend {

/// Records what carrying out items asked of the program, in one ordered list of events
/// ("beep", "message:<text>", "notice:<caption>|<text>", "query"), and answers the
/// end-of-session question from a queue (true once the queue is empty).
class FakeExecutionHost : public ExecutionHost {
  public:
    void Beep() override { events.push_back("beep"); }
    void ShowMessageWindow(const std::string& text) override {
        events.push_back("message:" + text);
    }
    void ShowErrorNotice(const std::string& caption, const std::string& text) override {
        events.push_back("notice:" + caption + "|" + text);
    }
    bool QueryEndSession() override {
        events.push_back("query");
        if (endSessionAnswers.empty()) {
            return true;
        }
        const bool answer = endSessionAnswers.front();
        endSessionAnswers.pop_front();
        return answer;
    }

    std::deque<bool> endSessionAnswers;
    std::vector<std::string> events;
};

}  // namespace marvend
