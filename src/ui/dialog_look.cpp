#include "ui/dialog_look.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace marvend {

void ApplyDialogLook(QApplication& app, bool controls3D) {
    // "Windows" draws raised and sunken bevels on every control; "Fusion" is the flat look.
    const QString styleName = controls3D ? QStringLiteral("Windows") : QStringLiteral("Fusion");
    if (QStyle* style = QStyleFactory::create(styleName)) {
        app.setStyle(style);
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
