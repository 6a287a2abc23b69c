// SPDX-License-Identifier: MIT
#include "ui/list_layout.h"

namespace marvend {
namespace {

// Keeps the low 16 bits as a signed value, holding each layout step to a 16-bit range.
std::int16_t S16(int value) {
    return static_cast<std::int16_t>(value);
}
std::uint16_t U16(unsigned value) {
    return static_cast<std::uint16_t>(value);
}

}  // namespace

ListPlaces LayOutLists(int width, int height, const ListMetrics& m, bool displayGroup) {
    ListPlaces places;
    const std::int16_t w = S16(width - 2 * m.marginX);
    if (!displayGroup) {
        places.privateList = QRect(m.marginX, m.listTop, w, S16(height - m.listTop - m.marginY));
        return places;
    }
    // Example: height 400, listTop 40 and marginY 8 give h = 168 and groupTop = 224, so the group
    // list ends at 392, where the single list would.
    const std::int16_t h = S16(S16(height - 3 * m.marginY - m.listTop) / 2);
    places.groupTop = S16(S16(height + m.listTop + m.marginY) / 2);
    places.privateList = QRect(m.marginX, m.listTop, w, h);
    places.groupList = QRect(m.marginX, places.groupTop, w, h);
    return places;
}

int HeaderColumnX(int tab, int baseUnit, const ListMetrics& m) {
    // A zero character height would divide by zero, so the header sits at the margin instead.
    if (m.charHeight == 0) {
        return m.marginX;
    }
    const std::uint16_t product = U16(static_cast<unsigned>(tab) * static_cast<unsigned>(baseUnit) *
                                      static_cast<unsigned>(m.charWidthX2));
    // Example: tab 35, base unit 8, charWidthX2 14 and charHeight 16 give 3920 / 16 = 245, then /
    // 4 = 61.
    const std::uint16_t column = U16(U16(product / U16(static_cast<unsigned>(m.charHeight))) / 4);
    return m.marginX + column;
}

}  // namespace marvend
