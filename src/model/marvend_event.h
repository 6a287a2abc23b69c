// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/calendar_time.h"

namespace marvend {

/// The day rule of an item (`m_repeatMode`).
enum class RepeatMode : std::uint16_t { OneDayOnly = 0, DailyWeekly = 1, Monthly = 2 };

/// What an item does when it fires (`m_action`).
enum class ActionKind : std::uint16_t {
    CommandLine = 0,
    Message = 1,
    RestartWindows = 2,
    RebootSystem = 3
};

/// How a launched program's window is shown (`m_showCommand`).
inline constexpr std::uint16_t kShowNormal = 1;
inline constexpr std::uint16_t kShowIconized = 6;
inline constexpr std::uint16_t kShowHidden = 0;

/// The ten values an item is made of, everything but its identifier, in their constructor order.
/// Day rule and action are kept as raw 16-bit numbers because files may hold values outside the
/// named sets; such items never match a day and do nothing when fired.
struct EventFields {
    CalendarTime start = kInvalidTime;
    std::uint16_t repeatEvery = 0;
    std::uint16_t repeatMinutes = 0;
    CalendarTime until = kInvalidTime;
    std::uint16_t repeatMode = 0;
    std::uint16_t action = 0;
    std::uint16_t showCommand = kShowNormal;
    std::uint8_t weekdays = 0;
    std::string text;
    std::string workingDir;

    bool operator==(const EventFields&) const = default;
};

/// One schedule item: when it happens and what happens.
class MarvendEvent {
  public:
    /// An empty item, filled later field by field (the file reader makes items this way).
    MarvendEvent() = default;
    /// A new item with these values and no identifier yet (-1).
    explicit MarvendEvent(EventFields fields);
    MarvendEvent(CalendarTime start, std::uint16_t repeatEvery, std::uint16_t repeatMinutes,
                 CalendarTime until, std::uint16_t repeatMode, std::uint16_t action,
                 std::uint16_t showCommand, std::uint8_t weekdays, std::string text,
                 std::string workingDir);

    /// Replaces every field but `m_id`; the item keeps its identifier and its place in its list.
    void SetFields(EventFields fields);
    EventFields GetFields() const;

    /// Whether bit (day - 1) of `m_weekdays` is set, for day 1 (Sunday) to 7 (Saturday); false for
    /// any other number.
    bool HasWeekday(int day) const;

    /// The local breakdowns of `m_start` and `m_until`, remembered between calls so the due pass
    /// does not convert the same value every minute. The cache follows the field's value.
    const std::optional<LocalTimeParts>& StartParts() const;
    const std::optional<LocalTimeParts>& UntilParts() const;
    /// Drops the remembered breakdowns: the time zone changed.
    void ForgetLocalTimes() const {
        startCache_.valid = false;
        untilCache_.valid = false;
    }

    std::int16_t m_id = -1;
    CalendarTime m_start = kInvalidTime;
    std::uint16_t m_repeatEvery = 0;
    std::uint16_t m_repeatMinutes = 0;
    CalendarTime m_until = kInvalidTime;
    std::uint16_t m_repeatMode = 0;
    std::uint16_t m_action = 0;
    std::uint16_t m_showCommand = kShowNormal;
    std::uint8_t m_weekdays = 0;
    std::string m_text;
    std::string m_workingDir;

  private:
    struct CachedParts {
        CalendarTime source = kInvalidTime;
        bool valid = false;
        std::optional<LocalTimeParts> parts;
    };
    static const std::optional<LocalTimeParts>& Lookup(CachedParts& cache, CalendarTime value);

    mutable CachedParts startCache_;
    mutable CachedParts untilCache_;
};

}  // namespace marvend
