// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "app/command_ids.h"
#include "app/main_window_state.h"

namespace marvend {

/// Whether a command can be given now and, for the options, whether its item carries a check
/// mark. Computed from the state each time the UI asks; never stored.
struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  ///< none: the command has no check mark

    bool operator==(const CommandState&) const = default;
};

/// The rule of one command.
CommandState CommandStateOf(const MainWindowState& state, CommandId command);

/// Why Always On Top and Hide Icon are disabled where the desktop places the windows.
inline constexpr std::string_view kDesktopPlacesWindowsPrompt =
    "Not available on Wayland: the desktop places and stacks windows";

/// The status bar prompt of a command's menu item in this state: CommandPrompt, or why the
/// command cannot act here.
std::string_view CommandPromptIn(const MainWindowState& state, CommandId command);

/// The style name the font dialog's style box starts from: "Bold Italic", "Italic", "Bold" or
/// "Regular" (bold means a weight of exactly 700).
std::string_view FontStyleName(const LogicalFont& font);

}  // namespace marvend
