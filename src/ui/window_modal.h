// SPDX-License-Identifier: MIT
#pragma once

class QDialog;
class QMessageBox;
class QWidget;

namespace marvend {

/// Runs `dialog` modally for its own window only: it blocks the window it belongs to (and the
/// dialogs under it), but not the message windows, which are top-level windows of their own and
/// must take clicks and keys while any dialog or question is open. Returns exec()'s result.
int RunWindowModal(QDialog& dialog);

/// A message box run as RunWindowModal runs a dialog, made wide enough first that its caption
/// shows whole in the title bar ("File error", not "F…r").
int RunMessageBox(QMessageBox& box);

/// The window a new dialog or question belongs to: the dialog open now, if any (a question asked
/// from inside the Edit dialog sits above it), else `mainWindow` once it is on the screen. Before
/// that (messages at start-up) a question has no owner, so it does not make the main window a
/// native window before the window is placed.
QWidget* DialogOwner(QWidget* mainWindow);

}  // namespace marvend
