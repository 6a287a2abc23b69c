// SPDX-License-Identifier: MIT
#include "model/marvend_event.h"

#include <utility>

namespace marvend {

MarvendEvent::MarvendEvent(EventFields fields) {
    // Assigning through SetFields gives both constructors the same field handling. m_id keeps its
    // default of -1, and both caches start invalid.
    SetFields(std::move(fields));
}

MarvendEvent::MarvendEvent(CalendarTime start, std::uint16_t repeatEvery,
                           std::uint16_t repeatMinutes, CalendarTime until,
                           std::uint16_t repeatMode, std::uint16_t action,
                           std::uint16_t showCommand, std::uint8_t weekdays, std::string text,
                           std::string workingDir)
    : m_start(start),
      m_repeatEvery(repeatEvery),
      m_repeatMinutes(repeatMinutes),
      m_until(until),
      m_repeatMode(repeatMode),
      m_action(action),
      m_showCommand(showCommand),
      m_weekdays(weekdays),
      m_text(std::move(text)),
      m_workingDir(std::move(workingDir)) {}

// The caches are left alone here. Lookup compares their source with the new m_start and m_until,
// so a changed value is converted again on its next read.
void MarvendEvent::SetFields(EventFields fields) {
    m_start = fields.start;
    m_repeatEvery = fields.repeatEvery;
    m_repeatMinutes = fields.repeatMinutes;
    m_until = fields.until;
    m_repeatMode = fields.repeatMode;
    m_action = fields.action;
    m_showCommand = fields.showCommand;
    m_weekdays = fields.weekdays;
    m_text = std::move(fields.text);
    m_workingDir = std::move(fields.workingDir);
}

EventFields MarvendEvent::GetFields() const {
    // The copy carries text and working directory but never m_id, so feeding it to SetFields or
    // the constructor leaves identity out.
    return EventFields{m_start,  m_repeatEvery, m_repeatMinutes, m_until, m_repeatMode,
                       m_action, m_showCommand, m_weekdays,      m_text,  m_workingDir};
}

bool MarvendEvent::HasWeekday(int day) const {
    if (day < 1 || day > 7) {
        return false;
    }
    // Day 1 reads bit 0 and day 7 reads bit 6; bit 7 is never read. For example, weekdays 0b101
    // matches days 1 and 3.
    return (m_weekdays >> (day - 1)) & 1U;
}

const std::optional<LocalTimeParts>& MarvendEvent::Lookup(CachedParts& cache, CalendarTime value) {
    // The valid flag is needed on top of the value check. The default source and the default field
    // are both kInvalidTime, and ForgetLocalTimes must force a new conversion of an unchanged
    // value. A negative value caches nullopt.
    if (!cache.valid || cache.source != value) {
        cache.source = value;
        cache.parts = ToLocal(value);
        cache.valid = true;
    }
    // The reference points into this item's mutable cache. It is overwritten when the field's
    // value changes and is read again.
    return cache.parts;
}

const std::optional<LocalTimeParts>& MarvendEvent::StartParts() const {
    return Lookup(startCache_, m_start);
}

const std::optional<LocalTimeParts>& MarvendEvent::UntilParts() const {
    return Lookup(untilCache_, m_until);
}

}  // namespace marvend
