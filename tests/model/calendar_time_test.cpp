// SPDX-License-Identifier: MIT
#include "model/calendar_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace marvend {
namespace {

// 1993-03-05 21:07 local (PST, 8 hours behind UTC).
constexpr CalendarTime kMarch5Evening = 731394420;

// Results are seconds since the 1970 epoch; the zone is eight hours behind UTC in standard time
// and seven in daylight time, so local noon is 20:00 or 19:00 UTC.
TEST(CalendarTime, FromLocalFollowsTheZoneRulesOfThatMoment) {
    EXPECT_EQ(FromLocal(1993, 7, 1, 12, 0, 0), 741553200);  // 19:00 UTC, daylight time
    EXPECT_EQ(FromLocal(1993, 1, 1, 12, 0, 0), 725918400);  // 20:00 UTC, standard time
    EXPECT_EQ(FromLocal(1993, 3, 5, 21, 7, 0), kMarch5Evening);
}

TEST(CalendarTime, FromLocalOfARepeatedLocalTimeIsAlwaysTheEarlierMoment) {
    // Daylight time ended on 1993-10-31: 01:30 happened at 08:30 UTC and again at 09:30 UTC.
    constexpr CalendarTime kFirst = 752056200;
    // kFirst is the first 01:30 of the night daylight time ended; the conversions made in between,
    // one in standard and one in daylight time, must not switch the answer to the later 01:30.
    EXPECT_EQ(FromLocal(1993, 10, 31, 1, 30, 0), kFirst);
    FromLocal(1993, 12, 1, 1, 30, 0);  // a standard-time conversion must not change the answer
    EXPECT_EQ(FromLocal(1993, 10, 31, 1, 30, 0), kFirst);
    FromLocal(1993, 7, 1, 1, 30, 0);
    EXPECT_EQ(FromLocal(1993, 10, 31, 1, 30, 0), kFirst);
    // 02:30 comes only after the clocks went back, so it is two hours after the first 01:30, not
    // one.
    EXPECT_EQ(FromLocal(1993, 10, 31, 2, 30, 0), kFirst + 2 * 3600);
}

TEST(CalendarTime, FromLocalCarriesFieldsIntoTheNextUnit) {
    // Out-of-range fields roll over: month 13 is January of the next year, day 32 is February 1,
    // and month 0 is December of the year before.
    EXPECT_EQ(FromLocal(1993, 13, 1, 0, 0, 0), FromLocal(1994, 1, 1, 0, 0, 0));
    EXPECT_EQ(FromLocal(1993, 1, 32, 0, 0, 0), FromLocal(1993, 2, 1, 0, 0, 0));
    // 24:60 on March 5 carries to 01:00 on March 6.
    EXPECT_EQ(FromLocal(1993, 3, 5, 24, 60, 0), FromLocal(1993, 3, 6, 1, 0, 0));
    EXPECT_EQ(FromLocal(1970, 0, 1, 0, 0, 0), FromLocal(1969, 12, 1, 0, 0, 0));
}

TEST(CalendarTime, FromLocalRefusesUnrepresentableMoments) {
    struct Case {
        int year, month, day, hour;
    } cases[] = {
        {1969, 12, 31, 15},  // 23:00 UTC on the last day of 1969
        {1968, 6, 1, 0},    {1926, 12, 12, 12}, {2038, 1, 19, 0},  // past 03:14:07 UTC
        {2040, 1, 1, 0},    {2039, 13, 1, 0},                      // carried into 2040
        {2100, 1, 1, 0},
    };
    // Each case lies before the epoch or after the last second a signed 32-bit count holds,
    // directly or after carrying, and must give kInvalidTime rather than a wrapped count.
    for (const auto& c : cases) {
        EXPECT_EQ(FromLocal(c.year, c.month, c.day, c.hour, 0, 0), kInvalidTime)
            << c.year << "-" << c.month << "-" << c.day;
    }
    // 16:00 local on 1969-12-31 is 00:00 UTC on 1970-01-01, count 0, one hour after the first case
    // above.
    EXPECT_EQ(FromLocal(1969, 12, 31, 16, 0, 0), 0);  // the epoch itself is the first valid moment
}

TEST(CalendarTime, ToLocalBreaksDownInTheZone) {
    // Count 0 breaks down to 16:00 local on 1969-12-31, a Wednesday; weekday counts from 0 on
    // Sunday and dayOfYear from 0 on January 1, so the last day of the year is 364.
    const auto epoch = ToLocal(0);
    ASSERT_TRUE(epoch);
    EXPECT_EQ(epoch->year, 1969);
    EXPECT_EQ(epoch->month, 12);
    EXPECT_EQ(epoch->day, 31);
    EXPECT_EQ(epoch->hour, 16);
    EXPECT_EQ(epoch->weekday, 3);
    EXPECT_EQ(epoch->dayOfYear, 364);
    EXPECT_FALSE(epoch->daylight);

    // The summer count from the first test breaks back down to local noon with the daylight flag
    // set.
    const auto summer = ToLocal(741553200);
    ASSERT_TRUE(summer);
    EXPECT_EQ(summer->hour, 12);
    EXPECT_TRUE(summer->daylight);

    // Negative counts have no breakdown, so ToLocal gives an empty result.
    EXPECT_FALSE(ToLocal(-1));
    EXPECT_FALSE(ToLocal(INT32_MIN));
}

TEST(CalendarTime, FromFileStampIsFromLocal) {
    // The stamp's fields equal kMarch5Evening's local time, so FromFileStamp must give the same
    // count as FromLocal.
    LocalTimeParts stamp;
    stamp.year = 1993;
    stamp.month = 3;
    stamp.day = 5;
    stamp.hour = 21;
    stamp.minute = 7;
    EXPECT_EQ(FromFileStamp(stamp), kMarch5Evening);
}

// Patterns use strftime-style conversions: %x gives month/day/two-digit year, %p the AM/PM marker,
// %% one percent sign, and text without % passes through unchanged.
TEST(CalendarTime, FormatPatterns) {
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"%x", "03/05/93"},
        {"%H:%M", "21:07"},
        {"%I:%M %p", "09:07 PM"},
        {"%I:%M", "09:07"},
        {"%m/%d/%y", "03/05/93"},
        {"%m/%d", "03/05"},
        {"%m/%d %H:%M ", "03/05 21:07 "},
        {"100%%", "100%"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(kMarch5Evening, c.pattern), c.expected) << c.pattern;
    }
}

TEST(CalendarTime, FormatDateEdges) {
    // %x pads month and day to two digits and keeps only the last two year digits, also past 2000.
    EXPECT_EQ(Format(FromLocal(2001, 12, 31, 10, 0, 0), "%x"), "12/31/01");
    EXPECT_EQ(Format(FromLocal(1999, 1, 2, 10, 0, 0), "%x"), "01/02/99");
    // %M drops the seconds, so 14:07:45 shows as 14:07.
    EXPECT_EQ(Format(FromLocal(1993, 3, 5, 14, 7, 45), "%m/%d %H:%M "), "03/05 14:07 ");
}

TEST(CalendarTime, FormatGivesEmptyTextWithoutBreakdownOrWhenTooLong) {
    // The result may be at most 127 characters: 125 a's plus %H gives 127 and is returned, while
    // 126 a's plus %H gives 128 and yields empty text.
    EXPECT_EQ(Format(-1, "%x"), "");
    EXPECT_EQ(Format(kMarch5Evening, std::string(127, 'a')), std::string(127, 'a'));
    EXPECT_EQ(Format(kMarch5Evening, std::string(128, 'a')), "");
    EXPECT_EQ(Format(kMarch5Evening, std::string(126, 'a') + "%H"), "");
    EXPECT_EQ(Format(kMarch5Evening, std::string(125, 'a') + "%H").size(), 127u);
}

TEST(CalendarTime, ClockTimeTwelveAndTwentyFourHourRule) {
    struct Case {
        int hour, minute;
        const char* twelve;
        const char* twelveNoMarker;
        const char* twentyFour;
    } cases[] = {
        {0, 5, "12:05 AM", "12:05", "00:05"},   {9, 30, "9:30 AM", "9:30", "09:30"},
        {10, 15, "10:15 AM", "10:15", "10:15"}, {12, 0, "12:00 PM", "12:00", "12:00"},
        {13, 7, "1:07 PM", "1:07", "13:07"},    {23, 59, "11:59 PM", "11:59", "23:59"},
    };
    for (const auto& c : cases) {
        // The second argument picks 24-hour form, which pads the hour; the third adds the marker
        // in 12-hour form, which shows hour 0 as 12 and has no leading zero.
        const CalendarTime t = FromLocal(1993, 3, 5, c.hour, c.minute, 0);
        EXPECT_EQ(FormatClockTime(t, false, true), c.twelve);
        EXPECT_EQ(FormatClockTime(t, false, false), c.twelveNoMarker);
        EXPECT_EQ(FormatClockTime(t, true, true), c.twentyFour);
    }
    EXPECT_EQ(FormatClockTime(-1, false, true), "");
}

TEST(CalendarTime, SpansWrapAroundIn32Bits) {
    // Difference and AddSpan wrap modulo 2^32: INT32_MIN minus 1 becomes INT32_MAX, and INT32_MAX
    // plus 1 becomes INT32_MIN.
    EXPECT_EQ(Difference(100, 40), 60);
    EXPECT_EQ(Difference(40, 100), -60);
    EXPECT_EQ(Difference(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(AddSpan(INT32_MAX, 1), INT32_MIN);
    // Moving a count of seconds since 1899-12-31 to the 1970 epoch by adding this span equals
    // subtracting 25568 days, for every 32-bit value.
    const std::int64_t shift = 2209075200LL;
    for (std::int64_t x : {0LL, 1LL, 2209075200LL, 2940462420LL, 4294967295LL, 12345678LL}) {
        // x is taken as an unsigned 32-bit pattern and read as signed, so values above INT32_MAX
        // become negative counts.
        const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(x));
        const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(x - shift));
        // 2085892096 is 4294967296 minus the shift 2209075200 (25568 days of 86400 seconds), so
        // adding it with wraparound equals subtracting the shift; x = 0 gives -2209075200, whose
        // 32-bit pattern is 2085892096.
        EXPECT_EQ(AddSpan(bits, 2085892096), expected) << x;
    }
}

TEST(CalendarTime, ComparisonsAreSignedSecondCounts) {
    // kInvalidTime sorts before the epoch under plain signed comparison.
    EXPECT_LT(kInvalidTime, CalendarTime{0});
    EXPECT_GT(FromLocal(1993, 7, 1, 12, 0, 0), FromLocal(1993, 1, 1, 12, 0, 0));
}

}  // namespace
}  // namespace marvend
