// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <memory>
#include <optional>

#include "app/edit_item_rules.h"
#include "app/ui_host.h"
#include "ui/event_dialog_layout.h"

namespace marvend {

class ExecutionHost;
class Launcher;

/// What the Edit Schedule Item dialog needs around it: the file dialog and the application's name
/// (the UI host), and the launcher and host that Test uses.
struct EventDialogServices {
    UiHost* host = nullptr;
    Launcher* launcher = nullptr;
    ExecutionHost* execution = nullptr;
};

/// The Edit Schedule Item dialog. It shows the core's form and enabled states, sends every click
/// that changes what is enabled to the core's rule, and lets the core check OK; it works on a copy
/// of the item's values and hands the new values back through `result`.
class EventDialog final : public QDialog {
    Q_OBJECT
  public:
    EventDialog(const EditItemRequest& request, EventDialogServices services, QWidget* owner);
    ~EventDialog() override;

    /// The item's values after OK.
    const std::optional<EventFields>& result() const { return result_; }
    /// The form as the controls hold it now.
    EditItemForm ReadForm() const;
    const EditItemEnabled& enabled() const { return enabled_; }
    const EventDialogControls& controls() const { return *controls_; }

    void accept() override;

  private:
    void ShowForm(const EditItemForm& form);
    void ShowEnabled();
    void Clicked(EditItemClick click);
    void Browse();
    void Test();

    EventDialogServices services_;
    EventFields previous_;
    std::unique_ptr<EventDialogControls> controls_;
    EditItemEnabled enabled_;
    std::optional<EventFields> result_;
};

}  // namespace marvend
