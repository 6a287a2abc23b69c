// SPDX-License-Identifier: MIT
#include "cli/local_minute_text.h"

#include <cstdio>

namespace marvend {

namespace {

// The caller must keep at + count within the text. ParseLocalMinute does so by testing the length
// of 16 before any call. Digits accumulate from the left, so "09" gives 9.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// `month` must already be 1 to 12, because it indexes kDays. In ParseLocalMinute the range test
// runs first through short-circuiting. Gregorian rule: 2000 is a leap year, 1900 is not.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::optional<CalendarTime> ParseLocalMinute(std::string_view text, std::string& message) {
    const std::string quoted = Quoted(text);
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    // The shape is tested before the values, so "1993-3-05 09:30" (15 characters) gets the format
    // message, not the calendar one.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || !ReadDigits(text, 0, 4, year) || !ReadDigits(text, 5, 2, month) ||
        !ReadDigits(text, 8, 2, day) || !ReadDigits(text, 11, 2, hour) ||
        !ReadDigits(text, 14, 2, minute)) {
        message = quoted + " is not a local minute written YYYY-MM-DD HH:MM";
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59) {
        message = quoted + " is not a date and time of the calendar";
        return std::nullopt;
    }
    // FromLocal's negative result marks a moment outside the representable range, reported with
    // the 1970 to 2038 span.
    const CalendarTime time = FromLocal(year, month, day, hour, minute, 0);
    if (time < 0) {
        message = quoted + " lies outside the times a schedule can hold (1970 to 2038)";
        return std::nullopt;
    }
    const auto local = ToLocal(time);
    // A minute the clock skips does not survive the round trip, because its breakdown names a
    // different local minute. Any mismatched field, or no breakdown at all, rejects the text.
    if (!local || local->year != year || local->month != month || local->day != day ||
        local->hour != hour || local->minute != minute) {
        message = quoted + " does not exist in the local time zone (a clock change skips it)";
        return std::nullopt;
    }
    return time;
}

std::string FormatLocalMinute(CalendarTime time) {
    const auto local = ToLocal(time);
    if (!local) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local->year, local->month,
                  local->day, local->hour, local->minute);
    return text;
}

std::string FormatIsoLocal(CalendarTime time) {
    const auto local = ToLocal(time);
    if (!local) {
        return {};
    }
    char text[32];
    // Unlike FormatLocalMinute, the seconds are kept, after a 'T' separator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local->year, local->month,
                  local->day, local->hour, local->minute, local->second);
    return text;
}

}  // namespace marvend
