// SPDX-License-Identifier: MIT
#include "app/command_ids.h"

#include <array>

namespace marvend {
namespace {

// A separator entry carries no command and no text; each menu below reuses this one value wherever
// it needs a dividing line.
constexpr MenuEntry kSeparator{std::nullopt, ""};

// The menus list their entries in display order. File holds the private schedule commands, then
// the group schedule commands, then Exit, with a separator between each run.
constexpr std::array kFileMenu{
    MenuEntry{CommandId::Open, "&Open..."},
    MenuEntry{CommandId::Close, "&Close"},
    MenuEntry{CommandId::Save, "&Save"},
    MenuEntry{CommandId::SaveAs, "Save &As..."},
    kSeparator,
    MenuEntry{CommandId::OpenGroup, "Open &Group..."},
    MenuEntry{CommandId::CloseGroup, "Close Group"},
    MenuEntry{CommandId::SaveGroup, "Save Group"},
    MenuEntry{CommandId::SaveGroupAs, "Save Group As..."},
    kSeparator,
    MenuEntry{CommandId::Exit, "E&xit"},
};

// The key hints after the tab, Ins and Del, must agree with AcceleratorCommand, which maps Insert
// to AddItem and Delete to DeleteItem.
constexpr std::array kOptionsMenu{
    MenuEntry{CommandId::AddItem, "&Add Item\tIns"},
    MenuEntry{CommandId::EditItem, "&Edit Item"},
    MenuEntry{CommandId::DeleteItem, "&Delete Item\tDel"},
    kSeparator,
    MenuEntry{CommandId::AddGroupItem, "Add Group Item"},
    MenuEntry{CommandId::EditGroupItem, "Edit Group Item"},
    MenuEntry{CommandId::DeleteGroupItem, "Delete Group Item"},
};

// HideIcon (40001) appears here even though its number lies outside the 5xx range of the other
// menu commands. AlwaysOnTop is left out because it is a system menu item.
constexpr std::array kSettingsMenu{
    MenuEntry{CommandId::IconFont, "Icon &Font"},
    kSeparator,
    MenuEntry{CommandId::HideIcon, "&Hide Icon"},
    MenuEntry{CommandId::DeleteAfterExecute, "&Delete After Execute"},
    MenuEntry{CommandId::PrintLog, "Print &Log"},
    MenuEntry{CommandId::DisplayDate, "Display &Date"},
    MenuEntry{CommandId::DisplayGroup, "Display &Group"},
    MenuEntry{CommandId::LoadOnStartup, "Load Files on &Startup"},
    MenuEntry{CommandId::Notifications, "&Notifications"},
    MenuEntry{CommandId::StartAtLogin, "Start at &Login"},
    MenuEntry{CommandId::RunMissedItems, "Run &Missed Items..."},
};

// The F1 hint on Contents agrees with AcceleratorCommand, which sends F1 to HelpContents.
constexpr std::array kHelpMenu{
    MenuEntry{CommandId::HelpContents, "&Contents\tF1"},
    kSeparator,
    MenuEntry{CommandId::About, "&About Marvend"},
};

// Each Menu keeps a span over one of the arrays above. They are constexpr at namespace scope, so
// the spans stay valid for the whole run of the program.
constexpr std::array kMenuBar{
    Menu{"&File", kFileMenu},
    Menu{"&Options", kOptionsMenu},
    Menu{"&Settings", kSettingsMenu},
    Menu{"&Help", kHelpMenu},
};

}  // namespace

// The span points into static storage, so a caller may keep it as long as it likes.
std::span<const Menu> MenuBar() {
    return kMenuBar;
}

// The switch has a case for each of the three AcceleratorKey values.
CommandId AcceleratorCommand(AcceleratorKey key) {
    switch (key) {
        case AcceleratorKey::Delete:
            return CommandId::DeleteItem;
        case AcceleratorKey::Insert:
            return CommandId::AddItem;
        case AcceleratorKey::F1:
            return CommandId::HelpContents;
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer; it falls
    // back to HelpContents.
    return CommandId::HelpContents;
}

// Every CommandId has a case. A command with no prompt returns an empty view, which the status bar
// treats as "no prompt".
std::string_view CommandPrompt(CommandId command) {
    switch (command) {
        case CommandId::Open:
            return "Open an existing private schedule";
        case CommandId::Close:
            return "Close the private schedule";
        case CommandId::Save:
            return "Save the private schedule";
        case CommandId::SaveAs:
            return "Save the private schedule with a new name";
        case CommandId::OpenGroup:
            return "Open an existing group schedule";
        case CommandId::CloseGroup:
            return "Close the group schedule";
        case CommandId::SaveGroup:
            return "Save the group schedule";
        case CommandId::SaveGroupAs:
            return "Save the group schedule with a new name";
        case CommandId::Exit:
            return "Exit Marvend";
        case CommandId::AddItem:
            return "Add a private schedule item";
        case CommandId::EditItem:
            return "Edit a private schedule item";
        case CommandId::DeleteItem:
            return "Delete a private schedule item";
        case CommandId::AddGroupItem:
            return "Add a group schedule item";
        case CommandId::EditGroupItem:
            return "Edit a group schedule item";
        case CommandId::DeleteGroupItem:
            return "Delete a group schedule item";
        case CommandId::IconFont:
            return "Select font used in icon";
        case CommandId::DisplayGroup:
            return "Display group schedule";
        case CommandId::HelpContents:
            return "Help on Marvend";
        case CommandId::About:
            return "Information about Marvend";
        case CommandId::DisplayDate:
            return "Display date in icon";
        case CommandId::PrintLog:
            return "Set Print Log mode";
        case CommandId::DeleteAfterExecute:
            return "Set Delete After Execute mode";
        case CommandId::LoadOnStartup:
            return "Set Load Files on Startup mode";
        case CommandId::HideIcon:
            return "Hides icon when iconized";
        case CommandId::Notifications:
            return "Send desktop notifications for messages and failures";
        case CommandId::StartAtLogin:
            return "Start Marvend when you log in";
        case CommandId::RunMissedItems:
            return "Run items missed while the computer slept or Marvend was not running";
        // The system menu item and the three button-bar numbers have no status bar prompt of their
        // own.
        case CommandId::AlwaysOnTop:
        case CommandId::ButtonAdd:
        case CommandId::ButtonEdit:
        case CommandId::ButtonDelete:
            return {};
    }
    // Reached only by a number outside the enumeration; it gives the same empty prompt.
    return {};
}

}  // namespace marvend
