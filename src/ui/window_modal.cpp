// SPDX-License-Identifier: MIT
#include "ui/window_modal.h"

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace marvend {

int RunWindowModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

int RunMessageBox(QMessageBox& box) {
    // The title bar is the window manager's; its font is taken as the desktop's, bold, with
    // room for the window's icon and buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    const int width = title.horizontalAdvance(box.windowTitle()) + 4 * title.height() + 40;
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return RunWindowModal(box);
}

QWidget* DialogOwner(QWidget* mainWindow) {
    if (QWidget* open = QApplication::activeModalWidget()) {
        return open;
    }
    return mainWindow != nullptr && mainWindow->isVisible() ? mainWindow : nullptr;
}

}  // namespace marvend
