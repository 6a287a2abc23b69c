// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace marvend {

/// A date typed into the Edit Schedule Item dialog.
struct DateEntry {
    int month = 0;  ///< 1-12
    int day = 0;    ///< 1-31, not checked against the month's length
    int year = 0;   ///< year of the century, 1-99

    bool operator==(const DateEntry&) const = default;
};

/// A time of day typed into the dialog.
struct TimeEntry {
    int hour = 0;    ///< 0-23
    int minute = 0;  ///< 0-59

    bool operator==(const TimeEntry&) const = default;
};

/// The dialog's number reading: leading spaces and tabs skipped, an optional sign, then the decimal
/// digits up to the first other character; no digits read as 0.
int ReadEntryNumber(std::string_view text);

/// "m/d/yy": 5 to 8 characters, month 1-12, day 1-31, a year of exactly two characters reading as
/// 1-99. None when refused.
std::optional<DateEntry> ParseDateEntry(std::string_view text);

/// "h:mm", optionally followed by "a" or "p" in either case: 4 to 6 characters, hour 0-23. With a
/// suffix the hours 0 to 12 are accepted ("12:00a" is midnight, "0:30p" half past noon). None when
/// refused.
std::optional<TimeEntry> ParseTimeEntry(std::string_view text);

/// The full year of a two-digit year: 70 to 99 are 1970 to 1999, 0 to 69 are 2000 to 2069.
int FullYearOfCentury(int yearOfCentury);

}  // namespace marvend
