// SPDX-License-Identifier: MIT
#include "ui/icon_clock_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "ui/clock_icon.h"

namespace marvend {
namespace {

// The clock window is a fixed 32-pixel square; this value also sets its first offset from the
// bottom of the screen.
constexpr int kClockSide = 32;

Qt::WindowFlags ClockFlags(bool onTop) {
    // `Qt::Tool` keeps the window off the taskbar, and the frameless hint leaves only the painted
    // clock.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (onTop) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace

// The window starts not on top, which matches the initial `onTop_` of false.
IconClockWindow::IconClockWindow(QWidget* parent) : QWidget(parent, ClockFlags(false)) {
    setFixedSize(kClockSide, kClockSide);
    setWindowTitle(QStringLiteral("Marvend"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAccessibleName(QStringLiteral("Clock"));
}

void IconClockWindow::SetFace(const QFont& font, const QString& text) {
    // Unchanged input skips the tooltip reset and the repaint, so it is cheap to call on every
    // tick.
    if (font == font_ && text == text_) {
        return;
    }
    font_ = font;
    text_ = text;
    setToolTip(text);
    setAccessibleDescription(text);
    update();
}

void IconClockWindow::SetAlwaysOnTop(bool onTop) {
    if (onTop == onTop_) {
        return;
    }
    onTop_ = onTop;
    const bool wasVisible = isVisible();
    // Qt hides a visible widget when its window flags change, so it is shown again only if it was
    // showing before.
    setWindowFlags(ClockFlags(onTop));
    if (wasVisible) {
        show();
    }
}

void IconClockWindow::ShowClock() {
    // Placement happens only on the first show; later shows keep wherever the user dragged the
    // window. For example, with an available area whose bottom is 1039, the window goes to y =
    // 1039 - 32 - 8 = 999.
    if (!placed_) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.left() + 8, area.bottom() - kClockSide - 8);
        }
        placed_ = true;
    }
    show();
    if (onTop_) {
        raise();
    }
}

void IconClockWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintIconClock(painter, rect(), font_, text_);
}

void IconClockWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit restoreRequested();
    }
}

void IconClockWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Remembers where inside the frame the cursor grabbed the window, so moving keeps that
        // point under the cursor.
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
}

void IconClockWindow::mouseMoveEvent(QMouseEvent* event) {
    // `buttons()` gives the buttons held during the move, so only a left-button drag moves the
    // window.
    if (event->buttons() & Qt::LeftButton) {
        move(event->globalPosition().toPoint() - dragOffset_);
    }
}

}  // namespace marvend
