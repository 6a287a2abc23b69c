// SPDX-License-Identifier: MIT
#include "ui/font_conversion.h"

#include <QFontInfo>
#include <cmath>

#include "ui/text_codec.h"

namespace marvend {
namespace {

/// Qt's weights match the 100-900 scale of a logical font.
QFont::Weight ToQtWeight(int weight) {
    // A weight of zero or below counts as unset and becomes Normal. Other values are clamped to
    // Qt's range, so 50 gives 100 and 1000 gives 900.
    if (weight <= 0) {
        return QFont::Normal;
    }
    return static_cast<QFont::Weight>(std::clamp(weight, 100, 900));
}

}  // namespace

QFont FontFromLogical(const LogicalFont& logical) {
    QFont font(FromStoredText(logical.faceName));
    // Only a family nibble of 0x30 in the high bits asks for a fixed-pitch face; every other value
    // hints sans-serif.
    font.setStyleHint((logical.pitchAndFamily & 0xF0) == 0x30 ? QFont::TypeWriter
                                                              : QFont::SansSerif);
    if (logical.height != 0) {
        // A height of -13 and a height of 13 both give a 13-pixel font.
        font.setPixelSize(std::abs(static_cast<int>(logical.height)));
    }
    font.setWeight(ToQtWeight(logical.weight));
    font.setItalic(logical.italic != 0);
    font.setUnderline(logical.underline != 0);
    font.setStrikeOut(logical.strikeOut != 0);
    return font;
}

LogicalFont LogicalFromFont(const QFont& font, const LogicalFont& base, double dotsPerInch) {
    LogicalFont logical = base;
    logical.faceName = ToStoredText(font.family()).substr(0, kFaceNameMax);
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        // A font sized in points is converted to pixels; for example, 9 pt at 96 dpi gives
        // lround(9 * 96 / 72) = 12.
        pixels = static_cast<int>(std::lround(font.pointSizeF() * dotsPerInch / 72.0));
    }
    // The pixel size is clamped to 1..32767 before negation, so it always fits the 16-bit field as
    // a negative character height.
    logical.height = static_cast<std::int16_t>(-std::clamp(pixels, 1, 32767));
    logical.weight = static_cast<std::int16_t>(font.weight());
    logical.italic = font.italic() ? 1 : 0;
    // Underline and strike-out are always cleared, whatever `base` or the chosen font carried.
    logical.underline = 0;
    logical.strikeOut = 0;
    return logical;
}

}  // namespace marvend
