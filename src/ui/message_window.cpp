// SPDX-License-Identifier: MIT
#include "ui/message_window.h"

#include <QLabel>
#include <QPushButton>

#include "ui/dialog_units.h"

namespace marvend {

MessageWindow* MessageWindow::Open(const QString& text, QWidget* owner, const QString& note) {
    auto* window = new MessageWindow(text, owner, note);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// A top-level window with no parent: a window belonging to the main window would be blocked,
// and stacked under, by any dialog open on the main window. It goes with its owner all the same.
MessageWindow::MessageWindow(const QString& text, QWidget* owner, const QString& note)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      message_(text) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner != nullptr) {
        connect(owner, &QObject::destroyed, this, [this] { delete this; });
    }
    setModal(false);
    setWindowTitle(QStringLiteral("Marvend Message"));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(160, 60));
    // Every window opens at the same place over its owner, so two fire one above the other.
    if (owner != nullptr && owner->isVisible() && !owner->isMinimized()) {
        move(owner->mapToGlobal(QPoint(0, 0)) + QPoint(units.X(22), units.Y(35)));
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    units.Place(ok, 60, 40, 40, 14);
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The text fills the window above the button; what does not fit is cut off at its bottom.
    const QRect client(QPoint(0, 0), size());
    int textBottom = ok->geometry().top() - 5;
    if (!note.isEmpty()) {
        // The note keeps its own line above the button, so a long text never hides it.
        const int lineHeight = fontMetrics().height();
        noteControl_ = new QLabel(this);
        noteControl_->setGeometry(QRect(QPoint(5, textBottom - lineHeight),
                                        QPoint(client.width() - 5 - 1, textBottom - 1)));
        noteControl_->setTextFormat(Qt::PlainText);
        noteControl_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        noteControl_->setText(note);
        textBottom -= lineHeight + 2;
    }
    textControl_ = new QLabel(this);
    textControl_->setGeometry(QRect(QPoint(5, 5), QPoint(client.width() - 5 - 1, textBottom - 1)));
    textControl_->setTextFormat(Qt::PlainText);
    textControl_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    textControl_->setWordWrap(true);
    textControl_->setText(message_);
    ok->setFocus();
}

}  // namespace marvend
