// SPDX-License-Identifier: MIT
#include "ui/button_bar.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui/dialog_units.h"

namespace marvend {

// Lays out the bar in its own dialog font, 23 vertical units high, and places the four children
// from template units into the members that the accessors return.
ButtonBar::ButtonBar(QWidget* parent) : QWidget(parent) {
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedHeight(units.Y(23));
    add_ = new QPushButton(QStringLiteral("Add"), this);
    units.Place(add_, 5, 4, 36, 14);
    edit_ = new QPushButton(QStringLiteral("Edit"), this);
    units.Place(edit_, 46, 4, 36, 14);
    delete_ = new QPushButton(QStringLiteral("Delete"), this);
    units.Place(delete_, 87, 4, 36, 14);
    group_ = new QCheckBox(QStringLiteral("Display Group Schedule"), this);
    units.Place(group_, 133, 6, 91, 10);
    // No push button becomes the default when it takes focus.
    for (QPushButton* button : {add_, edit_, delete_}) {
        button->setAutoDefault(false);
    }
}

}  // namespace marvend
