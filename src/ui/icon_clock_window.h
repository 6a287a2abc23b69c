// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QPoint>
#include <QString>
#include <QWidget>

namespace marvend {

/// The stand-in for the minimised window's icon: a small frameless clock window, kept out of the
/// taskbar, that shows the icon clock painting. A double-click asks for the main window back; a
/// drag moves it. The main window decides when it is shown and what it shows.
class IconClockWindow final : public QWidget {
    Q_OBJECT
  public:
    explicit IconClockWindow(QWidget* parent = nullptr);

    /// The font and time text to paint; repaints when either changed.
    void SetFace(const QFont& font, const QString& text);
    /// Keeps the window above all others (Icon Always On Top) or lets others cover it.
    void SetAlwaysOnTop(bool onTop);
    bool alwaysOnTop() const { return onTop_; }
    const QString& text() const { return text_; }
    const QFont& clockFont() const { return font_; }

    /// Shows the window at its last place (the bottom left of the screen the first time).
    void ShowClock();

  signals:
    void restoreRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QFont font_;
    QString text_;
    bool onTop_ = false;
    bool placed_ = false;
    QPoint dragOffset_;
};

}  // namespace marvend
