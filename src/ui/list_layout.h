// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <array>
#include <cstdint>

namespace marvend {

/// The list boxes' tab stops and the column headers' places, in dialog template units.
inline constexpr std::array<int, 3> kListTabStops = {35, 75, 165};

/// The measures the layout rule works with (from the main window's state).
struct ListMetrics {
    int listTop = 0;
    int marginX = 0;
    int marginY = 0;
    int charWidthX2 = 0;
    int charHeight = 0;
};

/// Where the list boxes go in a client area of `width` x `height` (the whole client area, bars
/// included), in 16-bit signed arithmetic with halvings truncating toward zero. One list: the
/// private list reaches down to marginY above the bottom. Two lists: both get the same height and
/// the group list ends where the single list would.
struct ListPlaces {
    QRect privateList;
    QRect groupList;   ///< empty when the group list is not shown
    int groupTop = 0;  ///< G, the group list's top (its title and headers sit above it)
};
ListPlaces LayOutLists(int width, int height, const ListMetrics& metrics, bool displayGroup);

/// The x of the column header for tab stop `tab`: marginX + ((tab x baseUnit x charWidthX2) /
/// charHeight) / 4, in 16-bit unsigned arithmetic. `baseUnit` is the system's horizontal dialog
/// base unit.
int HeaderColumnX(int tab, int baseUnit, const ListMetrics& metrics);

}  // namespace marvend
