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

void PaintIconClock(QPainter& painter, const QRect& area, const QFont& font, const QString& text) {
    painter.save();
    painter.fillRect(area, QColor(255, 0, 0));
    painter.fillRect(area.adjusted(2, 2, -2, -2), kDialogGrey);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setClipRect(area);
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
