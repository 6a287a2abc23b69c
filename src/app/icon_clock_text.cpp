// SPDX-License-Identifier: MIT
#include "app/icon_clock_text.h"

namespace marvend {

std::string IconClockText(CalendarTime lastTick, bool use24Hour) {
    std::string text = Format(lastTick, use24Hour ? "%H:%M" : "%I:%M");
    // Only one leading '0' is dropped: "09:05" becomes "9:05", "10:05" stays, and an empty result
    // comes back empty.
    if (!text.empty() && text.front() == '0') {
        text.erase(0, 1);
    }
    return text;
}

std::string IconFontStyleName(bool italic, int weight) {
    // Weights such as 600 or 800 start the dialog on Regular or Italic.
    const bool bold = weight == 700;
    if (italic && bold) {
        return "Bold Italic";
    }
    if (italic) {
        return "Italic";
    }
    return bold ? "Bold" : "Regular";
}

}  // namespace marvend
