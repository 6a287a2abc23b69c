// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvend {

/// Seconds since 1970-01-01 00:00:00 UTC in 32 bits; -1 marks an invalid time, and a negative
/// value has no local breakdown.
using CalendarTime = std::int32_t;
/// A signed 32-bit difference of two calendar times.
using TimeSpan = std::int32_t;

inline constexpr CalendarTime kInvalidTime = -1;

/// One broken-down local time.
struct LocalTimeParts {
    int year = 0;       ///< full year, 1969-2038
    int month = 0;      ///< 1-12
    int day = 0;        ///< 1-31
    int hour = 0;       ///< 0-23
    int minute = 0;     ///< 0-59
    int second = 0;     ///< 0-59
    int weekday = 0;    ///< 0 = Sunday ... 6 = Saturday
    int dayOfYear = 0;  ///< 0-365
    bool daylight = false;

    bool operator==(const LocalTimeParts&) const = default;
};

/// The computer's clock now, or -1 past the 32-bit range.
CalendarTime Now();

/// The moment of a local date and time in the host's zone (TZ honoured). Fields out of range carry
/// into the next larger unit (month 13 is January of the next year). -1 when the year after the
/// months are carried lies outside 1969-2039, or the moment is before 1970 or past 2038-01-19.
CalendarTime FromLocal(int year, int month, int day, int hour, int minute, int second);

/// A file's last-write moment given as its local date and time; the same conversion as FromLocal.
CalendarTime FromFileStamp(const LocalTimeParts& stamp);

/// The machine's time zone changed (its zone file, or TZ): every later conversion uses the new
/// zone. Caches of breakdowns made before are the caller's to drop.
void ResetTimeZone();

/// The local breakdown of a time; none for a negative value.
std::optional<LocalTimeParts> ToLocal(CalendarTime time);

/// Text made from the local breakdown by a strftime-style pattern of the subset %x %m %d %y %H %I
/// %M %p and %%, always in the "C" locale's forms. Empty when the time has no breakdown or the
/// text would be longer than 127 characters.
std::string Format(CalendarTime time, std::string_view pattern);
/// The same, from an existing breakdown.
std::string Format(const LocalTimeParts& parts, std::string_view pattern);

/// Hour and minute by the 12/24-hour rule: "%H:%M" in 24-hour mode; otherwise "%I:%M %p" (or
/// "%I:%M" without the marker) with a leading "0" removed.
std::string FormatClockTime(CalendarTime time, bool use24Hour, bool withMarker);
std::string FormatClockTime(const LocalTimeParts& parts, bool use24Hour, bool withMarker);

/// a - b in 32 bits, wrapping on overflow.
TimeSpan Difference(CalendarTime a, CalendarTime b);
/// time + span in 32 bits, wrapping modulo 2^32.
CalendarTime AddSpan(CalendarTime time, TimeSpan span);

}  // namespace marvend
