// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include "app/ui_host.h"

class QLineEdit;

namespace marvend {

/// Shows a message box owned by `owner` with an OK button and no icon.
void ShowPlainMessage(QWidget* owner, const QString& caption, const QString& text);

/// "Group File Password" asking for a new password twice (masked). OK hands both texts as typed
/// to `check`, which decides and shows its own messages; the dialog ends only when it accepts.
class PasswordSetDialog final : public QDialog {
    Q_OBJECT
  public:
    PasswordSetDialog(PasswordSetCheck& check, QWidget* owner);

    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* reenterEdit() const { return reenter_; }

    void accept() override;

  private:
    PasswordSetCheck& check_;
    QLineEdit* password_ = nullptr;
    QLineEdit* reenter_ = nullptr;
};

/// "Group File Password" asking for the group schedule's password (masked). OK hands the text to
/// `check`; the dialog ends only when it accepts. There is no limit on attempts.
class PasswordDialog final : public QDialog {
    Q_OBJECT
  public:
    PasswordDialog(PasswordCheck& check, QWidget* owner);

    QLineEdit* passwordEdit() const { return password_; }
    void accept() override;

  private:
    PasswordCheck& check_;
    QLineEdit* password_ = nullptr;
};

}  // namespace marvend
