// SPDX-License-Identifier: MIT
#include "app/entry_parsing.h"

#include <gtest/gtest.h>

#include <string>

namespace marvend {
namespace {

// Each row pairs a text with the date the parser must return, or nullopt for a refusal. Three
// fields split by "/", a year of exactly two characters that is not 0, a month from 1 to 12 and a
// day from 1 to 31 whatever the month; leading spaces and tabs are skipped. Each field is read
// like atoi, so "9x" gives 9 and "x9" gives 0, which is refused.
TEST(EntryParsing, DateTexts) {
    struct Case {
        std::string text;
        std::optional<DateEntry> date;
    } cases[] = {
        {"12/31/93", DateEntry{12, 31, 93}},
        {"1/2/93", DateEntry{1, 2, 93}},
        {"01/02/94", DateEntry{1, 2, 94}},
        {"1/2/3", std::nullopt},  // one-character year
        {"1/2/03", DateEntry{1, 2, 3}},
        {"1/2/00", std::nullopt},
        {"13/1/94", std::nullopt},
        {"0/1/94", std::nullopt},
        {"1/32/94", std::nullopt},
        {"1/0/94", std::nullopt},
        {"2/31/93", DateEntry{2, 31, 93}},  // the calendar carries it into March
        {"12-31-93", std::nullopt},
        {"12/31-93", std::nullopt},  // only one "/"
        {"12/31/1993", std::nullopt},
        {"x/1/94", std::nullopt},
        {" 1/2/94", DateEntry{1, 2, 94}},
        {"\t1/2/94", DateEntry{1, 2, 94}},
        {"1/2/9x", DateEntry{1, 2, 9}},  // two characters, the digits read up to the letter
        {"1/2/x9", std::nullopt},        // reads as 0
        {"1/2/-1", std::nullopt},
        {"+1/+2/94", DateEntry{1, 2, 94}},
        {"", std::nullopt},
        {"1/2/", std::nullopt},
    };
    for (const auto& c : cases) {
        // Whole optionals are compared, so a nullopt row also fails if any date comes back; the
        // quoted text names the failing row.
        EXPECT_EQ(ParseDateEntry(c.text), c.date) << '"' << c.text << '"';
    }
}

// After the first colon there must be two characters, or three when the third is a, A, p or P.
// "9:5a" has two, so there is no suffix and the minute reads as 5. With p, hours below 12 gain 12;
// 12 with a becomes 0; an hour above 12 with a suffix is refused.
TEST(EntryParsing, TimeTexts) {
    struct Case {
        std::string text;
        std::optional<TimeEntry> time;
    } cases[] = {
        {"9:05", TimeEntry{9, 5}},    {"09:05", TimeEntry{9, 5}},  {"9:05a", TimeEntry{9, 5}},
        {"9:05P", TimeEntry{21, 5}},  {"12:00a", TimeEntry{0, 0}}, {"12:00p", TimeEntry{12, 0}},
        {"0:30p", TimeEntry{12, 30}}, {"0:30a", TimeEntry{0, 30}}, {"11:59p", TimeEntry{23, 59}},
        {"23:59", TimeEntry{23, 59}}, {"13:00p", std::nullopt},    {"13:00a", std::nullopt},
        {"9:05 am", std::nullopt},    {"9:5", std::nullopt},       {"9:5a", TimeEntry{9, 5}},
        {"9:05 ", std::nullopt},      {"9:05x", std::nullopt},     {"24:00", std::nullopt},
        {"9:60", std::nullopt},       {"-1:00", std::nullopt},     {"9:-1", std::nullopt},
        {"ab:cd", TimeEntry{0, 0}},   {"0905", std::nullopt},      {"9:0512", std::nullopt},
        {"9::05", std::nullopt},  // the rest after the first colon has 3 characters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseTimeEntry(c.text), c.time) << '"' << c.text << '"';
    }
}

// Only spaces and tabs are skipped, a sign must touch the digits, and a text without digits gives
// 0.
TEST(EntryParsing, NumbersReadLikeTheCLibrary) {
    EXPECT_EQ(ReadEntryNumber("  \t42xyz"), 42);
    EXPECT_EQ(ReadEntryNumber("-7"), -7);
    EXPECT_EQ(ReadEntryNumber("+7"), 7);
    EXPECT_EQ(ReadEntryNumber("- 7"), 0);
    EXPECT_EQ(ReadEntryNumber(""), 0);
    EXPECT_EQ(ReadEntryNumber("\n7"), 0);  // only spaces and tabs are skipped
}

// Years 70 to 99 go to the 1900s and 0 to 69 to the 2000s, so 69 gives 2069.
TEST(EntryParsing, TwoDigitYearsPivotAt70) {
    EXPECT_EQ(FullYearOfCentury(70), 1970);
    EXPECT_EQ(FullYearOfCentury(93), 1993);
    EXPECT_EQ(FullYearOfCentury(99), 1999);
    EXPECT_EQ(FullYearOfCentury(1), 2001);
    EXPECT_EQ(FullYearOfCentury(26), 2026);
    EXPECT_EQ(FullYearOfCentury(69), 2069);
}

}  // namespace
}  // namespace marvend
