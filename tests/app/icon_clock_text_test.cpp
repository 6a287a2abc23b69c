// SPDX-License-Identifier: MIT
#include "app/icon_clock_text.h"

#include <gtest/gtest.h>

#include "app/window_title.h"

namespace marvend {
namespace {

// Each row gives an hour and a minute with the expected 12-hour and 24-hour texts. Neither form
// pads the hour with a zero or adds a morning or afternoon marker, and hour 0 shows as 12 only on
// the 12-hour clock. An invalid time gives an empty text.
TEST(IconClockText, DropsTheLeadingZeroOnBothClocksAndHasNoMarker) {
    struct Case {
        int hour, minute;
        const char* twelve;
        const char* twentyFour;
    } cases[] = {{0, 5, "12:05", "0:05"},
                 {9, 5, "9:05", "9:05"},
                 {13, 45, "1:45", "13:45"},
                 {20, 0, "8:00", "20:00"},
                 {12, 0, "12:00", "12:00"}};
    for (const auto& c : cases) {
        const CalendarTime t = FromLocal(1993, 7, 4, c.hour, c.minute, 0);
        EXPECT_EQ(IconClockText(t, false), c.twelve);
        EXPECT_EQ(IconClockText(t, true), c.twentyFour);
    }
    EXPECT_EQ(IconClockText(kInvalidTime, true), "");
}

// Bold needs a weight of exactly 700, so 600 and 800 both give no "Bold".
TEST(IconClockText, StyleNameCountsOnlyWeight700AsBold) {
    EXPECT_EQ(IconFontStyleName(true, 700), "Bold Italic");
    EXPECT_EQ(IconFontStyleName(true, 400), "Italic");
    EXPECT_EQ(IconFontStyleName(false, 700), "Bold");
    EXPECT_EQ(IconFontStyleName(false, 600), "Regular");
    EXPECT_EQ(IconFontStyleName(true, 800), "Italic");
}

// The title gains the zero-padded month and day only when both flags are true.
TEST(WindowTitle, CarriesTheDateOnlyWhenMinimisedWithDisplayDate) {
    const CalendarTime fourthOfJuly = FromLocal(1993, 7, 4, 0, 1, 0);
    EXPECT_EQ(WindowTitle(true, true, fourthOfJuly), "Marvend - 07/04");
    EXPECT_EQ(WindowTitle(false, true, fourthOfJuly), "Marvend");
    EXPECT_EQ(WindowTitle(true, false, fourthOfJuly), "Marvend");
    EXPECT_EQ(WindowTitle(false, false, fourthOfJuly), "Marvend");
}

}  // namespace
}  // namespace marvend
