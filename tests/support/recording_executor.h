// SPDX-License-Identifier: MIT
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
        CalendarTime now;  ///< the pass's time, or the minute it was due when made up late
        bool printLog;
        bool late;
    };

    void CarryOut(const MarvendEvent& item, CalendarTime now, bool printLog) override {
        firings.push_back({item.m_id, item.m_text, now, printLog, false});
    }
    void CarryOutLate(const MarvendEvent& item, CalendarTime due, bool printLog) override {
        firings.push_back({item.m_id, item.m_text, due, printLog, true});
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
