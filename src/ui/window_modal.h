#pragma once

class QDialog;
class QWidget;

namespace marvend {

/// Runs `dialog` modally for its own window only: it blocks the window it belongs to (and the
/// dialogs under it), but not the message windows, which are top-level windows of their own and
/// must take clicks and keys while any dialog or question is open. Returns exec()'s result.
int RunWindowModal(QDialog& dialog);

/// The window a new dialog or question belongs to: the dialog open now, if any (a question asked
/// from inside the Edit dialog sits above it), else `mainWindow`.
QWidget* DialogOwner(QWidget* mainWindow);

}  // namespace marvend
