// SPDX-License-Identifier: MIT
#include "app/window_title.h"

namespace marvend {

std::string WindowTitle(bool displayDate, bool minimised, CalendarTime lastTick) {
    if (displayDate && minimised) {
        return std::string(kMinimisedTitlePrefix) + Format(lastTick, "%m/%d");
    }
    return std::string(kMainTitle);
}

}  // namespace marvend
