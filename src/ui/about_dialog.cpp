// SPDX-License-Identifier: MIT
#include "ui/about_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "ui/clock_icon.h"
#include "ui/dialog_units.h"

namespace marvend {

// Builds the fixed-size About box in its own dialog font. Positions come from dialog units, but
// the icon's square is a fixed 32 pixels to match its picture. The two labels span the full width
// and centre their text, and OK is the default button and accepts.
AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("About Marvend"));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(159, 54));

    auto* icon = new QLabel(this);
    icon->setPixmap(ClockIconPixmap());
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setGeometry(QRect(units.X(11), units.Y(9), 32, 32));

    auto* name = new QLabel(QStringLiteral("Marvend"), this);
    name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    units.Place(name, 0, 6, 159, 8);
    auto* version = new QLabel(QStringLiteral("Version 2.2"), this);
    version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    units.Place(version, 0, 15, 159, 8);
    // The icon sits left of the centred texts; keep it above them so neither hides the other.
    icon->raise();

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Centred: 63 + 32/2 = 79, about half of the 159-unit width.
    units.Place(ok, 63, 34, 32, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace marvend
