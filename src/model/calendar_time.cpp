// SPDX-License-Identifier: MIT
#include "model/calendar_time.h"

#include <climits>
#include <ctime>

namespace marvend {

namespace {

constexpr std::size_t kMaxFormatLength = 127;

bool InCalendarRange(long long seconds) {
    return seconds >= 0 && seconds <= INT32_MAX;
}

void AppendTwoDigits(std::string& out, int value) {
    out.push_back(static_cast<char>('0' + (value / 10) % 10));
    out.push_back(static_cast<char>('0' + value % 10));
}

int TwelveHour(int hour) {
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

bool SameWallClock(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// In the hour the clocks go back, one local time names two moments, and mktime picks either one
// depending on what it converted before. Always take the earlier, so the same local time gives
// the same moment on every call. `local` is mktime's normalised breakdown of `moment`.
std::time_t EarliestMomentOfWallClock(std::time_t moment, const std::tm& local) {
    constexpr std::time_t kNearby = 3 * 3600;
    std::time_t earliest = moment;
    for (const std::time_t probe : {moment - kNearby, moment + kNearby}) {
        std::tm nearby{};
        if (localtime_r(&probe, &nearby) == nullptr || nearby.tm_gmtoff == local.tm_gmtoff) {
            continue;
        }
        const std::time_t other = moment + (local.tm_gmtoff - nearby.tm_gmtoff);
        std::tm otherLocal{};
        if (other < earliest && localtime_r(&other, &otherLocal) != nullptr &&
            SameWallClock(otherLocal, local)) {
            earliest = other;
        }
    }
    return earliest;
}

}  // namespace

CalendarTime Now() {
    // Not time(): it reads a coarse clock that may still show the old second for a few
    // milliseconds after the minute's wake-up, which is armed for the minute's very start.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return InCalendarRange(now.tv_sec) ? static_cast<CalendarTime>(now.tv_sec) : kInvalidTime;
}

CalendarTime FromLocal(int year, int month, int day, int hour, int minute, int second) {
    // Carry the months first so the year test sees the year the date really falls in.
    long long months = static_cast<long long>(month) - 1;
    long long carriedYear = year + (months >= 0 ? months / 12 : (months - 11) / 12);
    if (carriedYear < 1969 || carriedYear > 2039) {
        return kInvalidTime;
    }
    std::tm tm{};
    tm.tm_year = static_cast<int>(carriedYear - 1900);
    tm.tm_mon = static_cast<int>(months - (carriedYear - year) * 12);
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // the zone rules decide, not the caller
    std::time_t result = std::mktime(&tm);
    if (result == static_cast<std::time_t>(-1)) {
        return kInvalidTime;
    }
    result = EarliestMomentOfWallClock(result, tm);
    return InCalendarRange(result) ? static_cast<CalendarTime>(result) : kInvalidTime;
}

CalendarTime FromFileStamp(const LocalTimeParts& stamp) {
    return FromLocal(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second);
}

void ResetTimeZone() {
    // localtime_r need not look at the zone again by itself; tzset makes it.
    tzset();
}

std::optional<LocalTimeParts> ToLocal(CalendarTime time) {
    if (time < 0) {
        return std::nullopt;
    }
    const std::time_t t = time;
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        return std::nullopt;
    }
    LocalTimeParts parts;
    parts.year = tm.tm_year + 1900;
    parts.month = tm.tm_mon + 1;
    parts.day = tm.tm_mday;
    parts.hour = tm.tm_hour;
    parts.minute = tm.tm_min;
    parts.second = tm.tm_sec;
    parts.weekday = tm.tm_wday;
    parts.dayOfYear = tm.tm_yday;
    parts.daylight = tm.tm_isdst > 0;
    return parts;
}

std::string Format(const LocalTimeParts& parts, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 8);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            out.push_back(c);
            continue;
        }
        const char conversion = pattern[++i];
        switch (conversion) {
            case 'x':
                AppendTwoDigits(out, parts.month);
                out.push_back('/');
                AppendTwoDigits(out, parts.day);
                out.push_back('/');
                AppendTwoDigits(out, parts.year % 100);
                break;
            case 'm':
                AppendTwoDigits(out, parts.month);
                break;
            case 'd':
                AppendTwoDigits(out, parts.day);
                break;
            case 'y':
                AppendTwoDigits(out, parts.year % 100);
                break;
            case 'H':
                AppendTwoDigits(out, parts.hour);
                break;
            case 'I':
                AppendTwoDigits(out, TwelveHour(parts.hour));
                break;
            case 'M':
                AppendTwoDigits(out, parts.minute);
                break;
            case 'p':
                out += parts.hour < 12 ? "AM" : "PM";
                break;
            case '%':
                out.push_back('%');
                break;
            default:  // not one of ours: kept as written
                out.push_back('%');
                out.push_back(conversion);
                break;
        }
        if (out.size() > kMaxFormatLength) {
            return {};
        }
    }
    return out.size() > kMaxFormatLength ? std::string{} : out;
}

std::string Format(CalendarTime time, std::string_view pattern) {
    const auto parts = ToLocal(time);
    return parts ? Format(*parts, pattern) : std::string{};
}

std::string FormatClockTime(const LocalTimeParts& parts, bool use24Hour, bool withMarker) {
    if (use24Hour) {
        return Format(parts, "%H:%M");
    }
    std::string text = Format(parts, withMarker ? "%I:%M %p" : "%I:%M");
    if (!text.empty() && text.front() == '0') {
        text.erase(0, 1);
    }
    return text;
}

std::string FormatClockTime(CalendarTime time, bool use24Hour, bool withMarker) {
    const auto parts = ToLocal(time);
    return parts ? FormatClockTime(*parts, use24Hour, withMarker) : std::string{};
}

TimeSpan Difference(CalendarTime a, CalendarTime b) {
    return static_cast<TimeSpan>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

CalendarTime AddSpan(CalendarTime time, TimeSpan span) {
    return static_cast<CalendarTime>(static_cast<std::uint32_t>(time) +
                                     static_cast<std::uint32_t>(span));
}

}  // namespace marvend
