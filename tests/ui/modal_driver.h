// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace marvend::testing_ui {

/// Runs `step` on the modal dialog that is open once the event loop turns, so a test can drive
/// a dialog that blocks in exec(). Re-arms itself until a modal widget is up.
inline void WhenModal(std::function<void(QWidget*)> step, int attemptsLeft = 200) {
    QTimer::singleShot(5, [step = std::move(step), attemptsLeft]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            if (attemptsLeft > 0) {
                WhenModal(std::move(step), attemptsLeft - 1);
            }
            return;
        }
        step(modal);
    });
}

/// Runs `step` on the first modal widget of type T that comes up (a dialog opened from inside
/// another dialog's step is waited for until it is the active one).
template <typename T>
inline void WhenModalOf(std::function<void(T*)> step, int attemptsLeft = 400) {
    QTimer::singleShot(5, [step = std::move(step), attemptsLeft]() mutable {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(modal);
        } else if (attemptsLeft > 0) {
            WhenModalOf<T>(std::move(step), attemptsLeft - 1);
        }
    });
}

/// Closes the message box that is open with OK and records its caption and text.
struct SeenMessage {
    QString caption;
    QString text;
};
inline void AnswerMessageBox(SeenMessage* seen, std::function<void()> then = {}) {
    WhenModalOf<QMessageBox>([seen, then = std::move(then)](QMessageBox* box) {
        seen->caption = box->windowTitle();
        seen->text = box->text();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->done(0);
        }
        if (then) {
            then();
        }
    });
}

}  // namespace marvend::testing_ui
