#pragma once

#include <QColor>

class QApplication;

namespace marvend {

/// The light grey of every dialog, message box and the main window's background.
inline const QColor kDialogGrey{192, 192, 192};

/// Gives the whole program its dialog colours (light grey background, black text) and its control
/// look: the bevelled 3-D style when [Settings] Controls3D is on, a flat one otherwise.
void ApplyDialogLook(QApplication& app, bool controls3D);

}  // namespace marvend
