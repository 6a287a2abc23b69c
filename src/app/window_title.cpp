// SPDX-License-Identifier: MIT
#include "app/window_title.h"

#include "app/icon_clock_text.h"

namespace marvend {

// `clockInTitle` overrides `minimised`: with `displayDate` set and a tick on July 4, it gives
// "Marvend - 07/04 " plus the clock text. Otherwise the date needs both `displayDate` and
// `minimised`.
std::string WindowTitle(bool displayDate, bool minimised, CalendarTime lastTick, bool clockInTitle,
                        bool use24Hour) {
    if (clockInTitle) {
        std::string title(kMinimisedTitlePrefix);
        if (displayDate) {
            title += Format(lastTick, "%m/%d") + " ";
        }
        return title + IconClockText(lastTick, use24Hour);
    }
    if (displayDate && minimised) {
        return std::string(kMinimisedTitlePrefix) + Format(lastTick, "%m/%d");
    }
    return std::string(kMainTitle);
}

}  // namespace marvend
