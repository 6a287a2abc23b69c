// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <optional>

class QRadioButton;
class QSpinBox;

namespace marvend {

/// "Run Missed Items": whether minutes that passed without a pass (sleep, downtime, a clock set
/// forward) are made up, and how late an item may still run: off, or late by at most N minutes.
class MissedItemsDialog final : public QDialog {
    Q_OBJECT
  public:
    /// Starts from `minutes` (0: off) and runs modally; the new limit after OK (0: off).
    static std::optional<int> Run(int minutes, QWidget* owner);

    MissedItemsDialog(int minutes, QWidget* owner);

    /// The limit as the dialog now shows it (0: off).
    int minutes() const;

    QRadioButton* offButton() const { return off_; }
    QRadioButton* lateButton() const { return late_; }
    QSpinBox* minutesBox() const { return minutes_; }

  private:
    QRadioButton* off_;
    QRadioButton* late_;
    QSpinBox* minutes_;
};

}  // namespace marvend
