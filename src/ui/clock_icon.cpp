// SPDX-License-Identifier: MIT
#include "ui/clock_icon.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/dialog_look.h"

namespace marvend {

QPixmap ClockIconPixmap() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(1, 1, 30, 30), QColor(0, 0, 255));
    painter.fillRect(QRect(4, 4, 24, 24), Qt::white);
    QFont digits(QStringLiteral("Sans Serif"));
    digits.setStyleHint(QFont::SansSerif);
    digits.setPixelSize(11);
    digits.setBold(true);
    painter.setFont(digits);
    painter.setPen(Qt::black);
    painter.drawText(QRect(4, 4, 24, 24), Qt::AlignCenter, QStringLiteral("2:20"));
    return pixmap;
}

QIcon ClockIcon() {
    return QIcon(ClockIconPixmap());
}

QFont FontFittingIn(const QFont& font, const QString& text, const QSize& space) {
    const auto fits = [&](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        return metrics.horizontalAdvance(text) <= space.width() &&
               metrics.height() <= space.height();
    };
    if (fits(font)) {
        return font;
    }
    // Pixel sizes step finer than points on a small clock.
    QFont fitted = font;
    const QFontMetrics chosen(font);
    fitted.setPixelSize(std::max(1, chosen.ascent() + chosen.descent()));
    while (!fits(fitted) && fitted.pixelSize() > 4) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    return fitted;
}

void PaintIconClock(QPainter& painter, const QRect& area, const QFont& chosen,
                    const QString& text) {
    painter.save();
    painter.fillRect(area, QColor(255, 0, 0));
    const QRect face = area.adjusted(2, 2, -2, -2);
    painter.fillRect(face, kDialogGrey);
    // The time stays inside the border: a font too large for the clock is shrunk to fit.
    const QFont font = FontFittingIn(chosen, text, face.size());
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(face);
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    const int height = metrics.height();
    // Truncating division, so a text wider than the clock gets a negative offset and is clipped.
    const int x = area.left() + (area.width() - width) / 2;
    const int y = area.top() + (area.height() - height) / 2;
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(kDialogGrey);
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    painter.restore();
}

QIcon IconClockIcon(const QFont& font, const QString& text, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    PaintIconClock(painter, pixmap.rect(), font, text);
    painter.end();
    return QIcon(pixmap);
}

}  // namespace marvend
