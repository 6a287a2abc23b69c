// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QWidget;

namespace marvend {

/// The font every dialog of the program is laid out in: 8-point "MS Sans Serif", or the
/// desktop's sans-serif face where that one is missing.
QFont DialogFont();

/// Converts the dialog templates' positions into pixels with a font's metrics: one horizontal
/// unit is a quarter of the average character width, one vertical unit an eighth of the
/// character height, so a template keeps its proportions and scales with the font.
class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    /// Average character width (of the letters A-Z and a-z) and character height in pixels.
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

    /// Sets a child's geometry from template units.
    void Place(QWidget* control, int x, int y, int width, int height) const;

  private:
    int baseX_ = 1;
    int baseY_ = 1;
};

}  // namespace marvend
