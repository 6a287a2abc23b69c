// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

class QApplication;
class QPalette;

namespace marvend {

/// The light grey of every dialog, message box and the main window's background.
inline const QColor kDialogGrey{192, 192, 192};

/// Gives the whole program its control look, the bevelled 3-D style when [Settings] Controls3D is
/// on and a flat one otherwise, and its colours: the light grey dialog colours (black text) where
/// the desktop's palette is light, the desktop's own palette where it is dark or high-contrast.
/// The font and its scale stay the desktop's.
void ApplyDialogLook(QApplication& app, bool controls3D);

/// Whether a palette is light: a light window colour with dark text.
bool IsLightPalette(const QPalette& palette);

}  // namespace marvend
