// SPDX-License-Identifier: MIT
#include "ui/list_columns.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace marvend {
namespace {

/// The widest of `texts` in the font, each digit '0' standing for the font's widest digit.
int WidestOf(const QFontMetrics& font, std::initializer_list<const char*> texts) {
    // Ties keep the lower digit, because only a strictly wider advance replaces the current
    // choice.
    QChar widestDigit = QLatin1Char('0');
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (font.horizontalAdvance(QLatin1Char(digit)) > font.horizontalAdvance(widestDigit)) {
            widestDigit = QLatin1Char(digit);
        }
    }
    int widest = 0;
    for (const char* text : texts) {
        QString sample = QString::fromLatin1(text);
        // Every '0' in the sample is measured as the widest digit, so the column fits any date or
        // time.
        sample.replace(QLatin1Char('0'), widestDigit);
        widest = std::max(widest, font.horizontalAdvance(sample));
    }
    return widest;
}

}  // namespace

// Each start is the tab stop itself, or pushed further right so the column before it can hold its
// widest text plus a gap.
std::vector<int> ListColumnStarts(const QFontMetrics& listFont, const std::vector<int>& tabStops) {
    // What each column before a tab stop can hold: dates, times, the repeat modes.
    const int widest[] = {
        WidestOf(listFont, {"00/00/00"}),
        WidestOf(listFont, {"00:00 AM", "00:00 PM", "00:00"}),
        WidestOf(listFont, {"(One Day Only)", "(Daily/Weekly)", "(Monthly)",
                            "(Repeat One Day Only)", "(Repeat Daily/Weekly)", "(Repeat Monthly)"}),
    };
    // The gap is at least 4 pixels, even in a very narrow font.
    const int gap = std::max(4, listFont.averageCharWidth());
    std::vector<int> starts;
    int previous = 0;
    for (std::size_t i = 0; i < tabStops.size(); ++i) {
        // Tab stops past the third have no known content, so only the gap keeps them apart.
        const int holds = i < std::size(widest) ? widest[i] : 0;
        // For example, tab stops {60, 100}, a date width of 50, a time width of 45 and a gap of 6
        // give 60 (the stop wins) and then max(100, 60 + 45 + 6) = 111.
        previous = std::max(tabStops[i], previous + holds + gap);
        starts.push_back(previous);
    }
    return starts;
}

std::vector<LinePiece> PlaceLinePieces(const QString& line, const QRect& textRect,
                                       const std::vector<int>& columnStarts) {
    QStringList pieces = line.split(QLatin1Char('\t'));
    const qsizetype columns = static_cast<qsizetype>(columnStarts.size()) + 1;
    // Surplus tabs are folded into the last column. With two starts, "a\tb\tc\td" becomes the
    // pieces a, b and "c d".
    if (pieces.size() > columns) {
        const QString rest = pieces.mid(columns - 1).join(QLatin1Char(' '));
        pieces = pieces.mid(0, columns - 1);
        pieces << rest;
    }
    std::vector<LinePiece> placed;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The first piece starts at the left of the text; piece i starts at column start i - 1.
        const int left = i == 0 ? 0 : columnStarts[static_cast<std::size_t>(i - 1)];
        const bool last = i + 1 == pieces.size();
        // A piece stops 2 pixels short of the next column; the last piece runs to the right edge
        // of the text rectangle.
        const int right = last ? textRect.width() : columnStarts[static_cast<std::size_t>(i)] - 2;
        // The width drops to 0 when a column starts past the right edge, rather than going
        // negative.
        const int width = std::max(0, std::min(right, textRect.width()) - left);
        placed.push_back(
            {pieces[i], QRect(textRect.left() + left, textRect.top(), width, textRect.height())});
    }
    return placed;
}

}  // namespace marvend
