// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QFontMetrics;

namespace marvend {

/// Where the columns after the first (Time, Repeat Mode, Event) start, in pixels from the
/// line's text origin: at their tab stop (`tabStops`, the same pixels) at the least, and far
/// enough right that the widest text the column before can hold in the list font (a date, a 12-
/// or 24-hour time, "(Repeat Daily/Weekly)") fits, with a gap. The headers and the lines both
/// take their places from here.
std::vector<int> ListColumnStarts(const QFontMetrics& listFont, const std::vector<int>& tabStops);

/// One tab-separated piece of a line and the rectangle it is drawn in, clipped to.
struct LinePiece {
    QString text;
    QRect rect;
};

/// Places the tab-separated pieces of `line` in `textRect` (the line's text area): the first at
/// its left edge, piece i at column i. A piece that overruns its column is clipped where the next
/// column starts, never moved on; the last piece runs to the line's end, and tabs beyond the last
/// column (inside an item's own text) show as spaces.
std::vector<LinePiece> PlaceLinePieces(const QString& line, const QRect& textRect,
                                       const std::vector<int>& columnStarts);

}  // namespace marvend
