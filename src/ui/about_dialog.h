// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

namespace marvend {

/// The About box: the clock icon, "Marvend" and "Version 2.2", and OK. Shown modally by the
/// Help menu's About command; it changes nothing.
class AboutDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* owner);
};

}  // namespace marvend
