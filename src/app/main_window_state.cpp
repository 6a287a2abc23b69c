// SPDX-License-Identifier: MIT
#include "app/main_window_state.h"

namespace marvend {

LogicalFont ListFontDescription() {
    LogicalFont font;
    font.height = -11;
    font.weight = kBoldWeight;
    font.faceName = "MS Sans Serif";
    return font;
}

void SetIconFontDefaults(LogicalFont& font) {
    font.width = 0;
    font.escapement = 0;
    font.orientation = 0;
    font.weight = 400;
    font.italic = 0;
    font.underline = 0;
    font.strikeOut = 0;
    font.charSet = 0;
    font.outPrecision = 1;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 0x22;
}

LogicalFont DefaultIconFont() {
    LogicalFont font;
    font.faceName = "MS Sans Serif";
    // SetIconFontDefaults touches neither face nor height, so the order here does not change the
    // result; Create takes the same steps, then sets height, italic and a bold weight from the
    // settings, keeping 400 for any other stored weight.
    SetIconFontDefaults(font);
    font.height = -11;
    return font;
}

}  // namespace marvend
