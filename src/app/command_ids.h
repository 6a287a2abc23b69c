// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace marvend {

/// The main window's command numbers: menu items, accelerators, the button bar and the system
/// menu item. Double-clicks in the list boxes send EditItem (601) and EditGroupItem (602).
enum class CommandId : int {
    Open = 501,
    Close = 502,
    Save = 503,
    SaveAs = 504,
    OpenGroup = 505,
    CloseGroup = 506,
    SaveGroup = 507,
    SaveGroupAs = 508,
    Exit = 509,
    AddItem = 510,
    EditItem = 511,
    DeleteItem = 512,
    AddGroupItem = 513,
    EditGroupItem = 514,
    DeleteGroupItem = 515,
    IconFont = 516,
    DisplayGroup = 517,
    HelpContents = 518,
    About = 519,
    AlwaysOnTop = 520,  ///< system menu item "Icon Always On &Top"
    DisplayDate = 521,
    PrintLog = 522,
    DeleteAfterExecute = 523,
    LoadOnStartup = 524,
    Notifications = 525,
    RunMissedItems = 526,
    StartAtLogin = 527,
    ButtonAdd = 1005,
    ButtonEdit = 1006,
    ButtonDelete = 1007,
    HideIcon = 40001,
};

/// One entry of a drop-down menu; a separator has no command.
struct MenuEntry {
    std::optional<CommandId> command;
    std::string_view text;  ///< '&' marks the mnemonic; a tab separates the key hint
};

/// One menu of the menu bar.
struct Menu {
    std::string_view title;
    std::span<const MenuEntry> entries;
};

/// The menu bar, menus and entries in their order.
std::span<const Menu> MenuBar();

/// The system menu item appended after a separator.
inline constexpr std::string_view kAlwaysOnTopText = "Icon Always On &Top";

/// The accelerator keys (no Shift, Ctrl or Alt).
enum class AcceleratorKey { Delete, Insert, F1 };
CommandId AcceleratorCommand(AcceleratorKey key);

/// The status bar prompt while the command's menu item is highlighted; empty when it has none.
std::string_view CommandPrompt(CommandId command);
/// The status bar text when no menu is active.
inline constexpr std::string_view kReadyPrompt = "Ready";

/// The help file, opened at its index.
inline constexpr std::string_view kHelpFile = "marvend.hlp";

}  // namespace marvend
