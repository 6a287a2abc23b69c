#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QLineEdit;

namespace marvend {

/// The most characters of a typed password that count; longer texts are cut.
inline constexpr int kPasswordCut = 24;

/// Shows a message box owned by `owner` with an OK button and no icon.
void ShowPlainMessage(QWidget* owner, const QString& caption, const QString& text);

/// "Group File Password" asking for a new password twice. OK accepts only two equal, non-empty
/// texts and hands back the stored form made by `store` from the typed text; the typed text
/// itself is not kept.
class PasswordSetDialog final : public QDialog {
    Q_OBJECT
  public:
    using StoreFunction = std::function<std::string(const std::string& typed)>;
    PasswordSetDialog(StoreFunction store, QWidget* owner);

    /// The stored form after OK.
    const std::string& result() const { return result_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* reenterEdit() const { return reenter_; }

    void accept() override;

  private:
    StoreFunction store_;
    std::string result_;
    QLineEdit* password_ = nullptr;
    QLineEdit* reenter_ = nullptr;
};

/// "Group File Password" asking for the group schedule's password. OK passes only when `check`
/// accepts the typed text against the stored form; there is no limit on attempts.
class PasswordDialog final : public QDialog {
    Q_OBJECT
  public:
    using CheckFunction = std::function<bool(const std::string& typed)>;
    PasswordDialog(CheckFunction check, QWidget* owner);

    QLineEdit* passwordEdit() const { return password_; }
    void accept() override;

  private:
    CheckFunction check_;
    QLineEdit* password_ = nullptr;
};

}  // namespace marvend
