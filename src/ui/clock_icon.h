// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace marvend {

/// "ClockIcon", the program's own picture: 32 x 32, a transparent 1-pixel edge, a 3-pixel blue
/// frame, a white face and the time 2:20 in black digits. The application icon and the About
/// box's picture.
QPixmap ClockIconPixmap();
QIcon ClockIcon();

/// `font`, or the largest smaller pixel size of it in which `text` fits into `space` (down to
/// 4 pixels; a text that does not fit even then is clipped).
QFont FontFittingIn(const QFont& font, const QString& text, const QSize& space);

/// Paints the minimised window's clock into `area`: a 2-pixel red border, a light grey face and
/// `text` in black, centred, in `font` or, when the text would overrun the border in it, in the
/// largest smaller size that fits.
void PaintIconClock(QPainter& painter, const QRect& area, const QFont& font, const QString& text);

/// The same picture as an icon of the given side, for the window icon and the tray.
QIcon IconClockIcon(const QFont& font, const QString& text, int side = 32);

}  // namespace marvend
