#include "ui/window_modal.h"

#include <QApplication>
#include <QDialog>

namespace marvend {

int RunWindowModal(QDialog& dialog) {
    dialog.setWindowModality(Qt::WindowModal);
    return dialog.exec();
}

QWidget* DialogOwner(QWidget* mainWindow) {
    QWidget* open = QApplication::activeModalWidget();
    return open != nullptr ? open : mainWindow;
}

}  // namespace marvend
