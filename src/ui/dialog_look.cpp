// SPDX-License-Identifier: MIT
#include "ui/dialog_look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace marvend {

bool IsLightPalette(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightness() >= 128 &&
           palette.color(QPalette::Active, QPalette::WindowText).lightness() < 128;
}

void ApplyDialogLook(QApplication& app, bool controls3D) {
    // The desktop's own colours, taken before a style of ours replaces them.
    const QPalette desktop = QApplication::palette();
    // "Windows" draws raised and sunken bevels on every control; "Fusion" is the flat look.
    const QString styleName = controls3D ? QStringLiteral("Windows") : QStringLiteral("Fusion");
    if (QStyle* style = QStyleFactory::create(styleName)) {
        app.setStyle(style);
    }
    if (!IsLightPalette(desktop)) {
        // A dark or high-contrast desktop keeps its colours: grey on it would glare or hide text.
        app.setPalette(desktop);
        return;
    }
    QPalette palette = app.style()->standardPalette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, kDialogGrey);
        palette.setColor(group, QPalette::Button, kDialogGrey);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, kDialogGrey);
    palette.setColor(QPalette::Disabled, QPalette::Button, kDialogGrey);
    app.setPalette(palette);
}

}  // namespace marvend
