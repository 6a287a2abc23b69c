// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>

#include "app/main_window_state.h"

namespace marvend {

/// The real font made from a logical font description. A negative height is the character
/// height in pixels, a positive one the cell height (taken as the pixel size as well); 0 leaves
/// the desktop's size. Weight, italic, underline and strike-out carry over; the family falls back
/// to the desktop's sans-serif face when the named one is missing.
QFont FontFromLogical(const LogicalFont& logical);

/// The description of a font the font dialog returned: its face, its character height in pixels
/// as a negative height, its weight on the 100-900 scale and its style flags. The fields the
/// dialog does not choose keep the values of `base`.
LogicalFont LogicalFromFont(const QFont& font, const LogicalFont& base, double dotsPerInch);

}  // namespace marvend
