// SPDX-License-Identifier: MIT
#include "app/entry_parsing.h"

namespace marvend {

namespace {

// Inclusive at both ends.
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

}  // namespace

int ReadEntryNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    // At most one sign is taken; "-" or "+" alone reads as 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Entries are at most a few characters long, so the number cannot overflow; the cap only keeps
    // a longer text from doing so.
    long value = 0;
    // Reading stops at the first non-digit, so " -12x" gives -12; once the value reaches a
    // million, later digits are consumed but dropped, which keeps it below ten million.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000) {
            value = value * 10 + (text[i] - '0');
        }
    }
    return static_cast<int>(negative ? -value : value);
}

std::optional<DateEntry> ParseDateEntry(std::string_view text) {
    // The length check applies to the whole text: "1/2/03" (6 characters) passes, while
    // "01/02/2003" (10 characters) does not.
    if (text.size() > 8 || text.size() < 5) {
        return std::nullopt;
    }
    const std::size_t firstSlash = text.find('/');
    if (firstSlash == std::string_view::npos) {
        return std::nullopt;
    }
    DateEntry date;
    // An empty month text reads as 0, so the range check refuses it.
    date.month = ReadEntryNumber(text.substr(0, firstSlash));
    if (!InRange(date.month, 1, 12)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(firstSlash + 1);
    const std::size_t secondSlash = rest.find('/');
    if (secondSlash == std::string_view::npos) {
        return std::nullopt;
    }
    date.day = ReadEntryNumber(rest.substr(0, secondSlash));
    if (!InRange(date.day, 1, 31)) {
        return std::nullopt;
    }
    const std::string_view tail = rest.substr(secondSlash + 1);
    // The year must be exactly two characters that read 1 to 99, so "00" is refused.
    if (tail.size() != 2) {
        return std::nullopt;
    }
    date.year = ReadEntryNumber(tail);
    if (!InRange(date.year, 1, 99)) {
        return std::nullopt;
    }
    return date;
}

std::optional<TimeEntry> ParseTimeEntry(std::string_view text) {
    // The whole text, suffix included, must be 4 to 6 characters long: "9:05" and "12:30p" both
    // fit.
    if (text.size() > 6 || text.size() < 4) {
        return std::nullopt;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    TimeEntry time;
    time.hour = ReadEntryNumber(text.substr(0, colon));
    if (!InRange(time.hour, 0, 23)) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(colon + 1);
    // Three characters after the colon mean two minute characters and a suffix; with "9:05p", the
    // hour 9 becomes 21.
    if (rest.size() == 3) {
        const char suffix = rest[2];
        if (suffix == 'a' || suffix == 'A') {
            if (time.hour > 12) {
                return std::nullopt;
            }
            // "12a" is hour 0; with "p", 12 stays 12 and 0 to 11 gain 12, while 13 and above reach
            // 25 or more and are refused.
            if (time.hour == 12) {
                time.hour = 0;
            }
        } else if (suffix == 'p' || suffix == 'P') {
            if (time.hour != 12) {
                time.hour += 12;
            }
            if (time.hour > 24) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    } else if (rest.size() != 2) {
        return std::nullopt;
    }
    time.minute = ReadEntryNumber(rest.substr(0, 2));
    if (!InRange(time.minute, 0, 59)) {
        return std::nullopt;
    }
    return time;
}

// Example: 85 gives 1985, and 24 gives 2024.
int FullYearOfCentury(int yearOfCentury) {
    return yearOfCentury >= 70 ? 1900 + yearOfCentury : 2000 + yearOfCentury;
}

}  // namespace marvend
