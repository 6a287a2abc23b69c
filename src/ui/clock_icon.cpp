// SPDX-License-Identifier: MIT
#include "ui/clock_icon.h"

#include <QFontMetrics>
#include <QIconEngine>
#include <QPainter>

#include "ui/dialog_look.h"

namespace marvend {

namespace {

/// An icon of one picture that is handed out without QPixmapCache: a plain QIcon(pixmap) files
/// each size asked for there, and the cache's clean-up timer would then wake the program half a
/// minute after every minute's new clock picture.
class OnePictureEngine final : public QIconEngine {
  public:
    explicit OnePictureEngine(QPixmap picture) : picture_(std::move(picture)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(rect, picture_);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize shown = actualSize(size, mode, state);
        if (shown == picture_.size()) {
            return picture_;
        }
        QPixmap scaled(shown);
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        paint(&painter, scaled.rect(), mode, state);
        return scaled;
    }
    /// Never larger than the picture, as for a plain QIcon.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return picture_.size().scaled(size, Qt::KeepAspectRatio).boundedTo(picture_.size());
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }
    QIconEngine* clone() const override { return new OnePictureEngine(picture_); }
    QString key() const override { return QStringLiteral("marvend-one-picture"); }

  private:
    QPixmap picture_;
};

}  // namespace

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
    return QIcon(new OnePictureEngine(pixmap));
}

}  // namespace marvend
