// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

class QLabel;

namespace marvend {

/// The small modeless window a message item shows (and the Edit dialog's Test). It copies its
/// text, owns itself and deletes itself once closed by OK, Enter, Escape or the close box, or
/// when its owner goes; any number can be open at once. It is a top-level window of its own, so
/// it comes up above and takes input while a dialog of the owner is open. Callers beep, create
/// it with `Open` and forget it.
class MessageWindow final : public QDialog {
    Q_OBJECT
  public:
    /// Shows a new, active window over `owner` (the main window) with a copy of `text`; returns
    /// it only so that tests can look at it. A message made up late shows `note` ("Due at 13:00,
    /// shown late.") on a line of its own under the text.
    static MessageWindow* Open(const QString& text, QWidget* owner, const QString& note = {});

    QString message() const { return message_; }
    QLabel* textControl() const { return textControl_; }
    /// The line under the text of a message made up late; null for one shown on time.
    QLabel* noteControl() const { return noteControl_; }

  private:
    MessageWindow(const QString& text, QWidget* owner, const QString& note);

    QString message_;
    QLabel* textControl_ = nullptr;
    QLabel* noteControl_ = nullptr;
};

}  // namespace marvend
