// SPDX-License-Identifier: MIT
#include "ui/password_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "ui/dialog_units.h"
#include "ui/window_modal.h"

namespace marvend {
namespace {

// The typed text is kept as typed but shown as echo characters, so both dialogs read the real text
// from text().
QLineEdit* MakePasswordEdit(QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// Plain text format, so a caption is never taken as rich-text markup.
QLabel* MakeLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/// OK is a plain button, but Enter still presses it and Escape cancels.
void AddButtons(QDialog* dialog, const DialogUnits& units, int y) {
    auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
    units.Place(ok, 32, y, 40, 14);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    units.Place(cancel, 88, y, 40, 14);
    // A push button in a dialog becomes the Enter target when it takes focus. Switching that off
    // for Cancel keeps Enter on OK even after tabbing onto Cancel. `y` is the button row in dialog
    // units; the two dialogs pass 80 of 100 and 66 of 86.
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace

void ShowPlainMessage(QWidget* owner, const QString& caption, const QString& text) {
    // The box lives on the stack and is gone when RunMessageBox returns, so the call waits for OK
    // or a close.
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    RunMessageBox(box);
}

PasswordSetDialog::PasswordSetDialog(PasswordSetCheck& check, QWidget* owner)
    : QDialog(owner), check_(check) {
    setWindowTitle(QStringLiteral("Group File Password"));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(160, 100));
    units.Place(MakeLabel(QStringLiteral("Please enter a password for this group file."), this), 9,
                13, 142, 8);
    units.Place(MakeLabel(QStringLiteral("Password:"), this), 22, 36, 38, 8);
    units.Place(MakeLabel(QStringLiteral("Re-enter:"), this), 26, 54, 34, 8);
    password_ = MakePasswordEdit(this);
    units.Place(password_, 63, 34, 67, 12);
    reenter_ = MakePasswordEdit(this);
    units.Place(reenter_, 63, 52, 67, 12);
    AddButtons(this, units, 80);
    password_->setFocus();
}

// Replaces QDialog::accept, so OK and Enter first go through check_. When Accept returns false the
// dialog stays open with both texts still typed, and the user can correct them or cancel.
// QString::toStdString hands the texts on as UTF-8.
void PasswordSetDialog::accept() {
    if (check_.Accept(password_->text().toStdString(), reenter_->text().toStdString())) {
        QDialog::accept();
    }
}

PasswordDialog::PasswordDialog(PasswordCheck& check, QWidget* owner)
    : QDialog(owner), check_(check) {
    setWindowTitle(QStringLiteral("Group File Password"));
    setFont(DialogFont());
    const DialogUnits units(font());
    setFixedSize(units.Size(160, 86));
    password_ = MakePasswordEdit(this);
    units.Place(password_, 61, 36, 68, 12);
    units.Place(MakeLabel(QStringLiteral("Please enter password to edit this group file:"), this),
                5, 14, 148, 8);
    units.Place(MakeLabel(QStringLiteral("Password:"), this), 23, 38, 35, 8);
    AddButtons(this, units, 66);
    password_->setFocus();
}

// Same gate with a single text: a refused password leaves the dialog up, and only an accepted one
// or Cancel ends it.
void PasswordDialog::accept() {
    if (check_.Accept(password_->text().toStdString())) {
        QDialog::accept();
    }
}

}  // namespace marvend
