// SPDX-License-Identifier: MIT
#include "ui/missed_items_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "engine/catch_up.h"
#include "ui/dialog_units.h"
#include "ui/window_modal.h"

namespace marvend {
namespace {

// What the box offers when making up is switched on from off.
constexpr int kSuggestedMinutes = 60;

}  // namespace

// Builds the dialog on the stack and runs it window-modally. Cancel, Escape or the close box give
// nullopt. OK gives minutes(), so a 0 there means the user chose Off, not that nothing was chosen.
std::optional<int> MissedItemsDialog::Run(int minutes, QWidget* owner) {
    MissedItemsDialog dialog(minutes, owner);
    if (RunWindowModal(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.minutes();
}

MissedItemsDialog::MissedItemsDialog(int minutes, QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Run Missed Items"));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(170, 78));

    auto* intro = new QLabel(
        QStringLiteral("Items due while the computer slept or Marvend was not running:"), this);
    intro->setWordWrap(true);
    units.Place(intro, 7, 5, 156, 18);

    off_ = new QRadioButton(QStringLiteral("&Off: they are not run"), this);
    units.Place(off_, 10, 25, 150, 10);
    late_ = new QRadioButton(QStringLiteral("&Run them late by at most"), this);
    units.Place(late_, 10, 39, 96, 10);
    minutes_ = new QSpinBox(this);
    minutes_->setRange(1, kCatchUpMinutesMax);
    // The box's range starts at 1, so a stored 0 (off) cannot be shown as it is and the box offers
    // kSuggestedMinutes instead. For example, 0 opens with Off checked and 60 greyed out, while 15
    // opens with late checked and 15 in the box.
    minutes_->setValue(minutes > 0 ? minutes : kSuggestedMinutes);
    units.Place(minutes_, 107, 37, 30, 13);
    auto* unit = new QLabel(QStringLiteral("minutes"), this);
    unit->setBuddy(minutes_);
    units.Place(unit, 140, 40, 28, 8);

    (minutes > 0 ? late_ : off_)->setChecked(true);
    // The box is usable only while "Run them late" is checked. The toggled connection keeps this
    // true as the user switches, because the two radio buttons share a parent and Qt makes them
    // exclusive.
    minutes_->setEnabled(minutes > 0);
    connect(late_, &QRadioButton::toggled, minutes_, &QSpinBox::setEnabled);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    units.Place(ok, 38, 58, 40, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    units.Place(cancel, 92, 58, 40, 14);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The spin box's value is read only while late is checked, so a number left in the greyed box
// never comes out; Off with 60 shown yields 0.
int MissedItemsDialog::minutes() const {
    return late_->isChecked() ? minutes_->value() : 0;
}

}  // namespace marvend
