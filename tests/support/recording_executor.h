#pragma once

#include <string>
#include <vector>

#include "engine/item_executor.h"

namespace marvend {

/// Records which items the due pass carried out, in order, without doing anything.
class RecordingExecutor : public ItemExecutor {
  public:
    struct Firing {
        int id;
        std::string text;
        CalendarTime now;
        bool printLog;
    };

    void CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) override {
        firings.push_back({item.m_id, item.m_text, now, printLog});
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& f : firings) {
            texts.push_back(f.text);
        }
        return texts;
    }

    std::vector<Firing> firings;
};

}  // namespace marvend
