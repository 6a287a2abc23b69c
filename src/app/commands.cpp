// SPDX-License-Identifier: MIT
// The rules that enable and check the commands, and the dispatch of every command number to its
// handler.

#include "app/commands.h"

#include "app/group_display.h"
#include "app/item_flows.h"
#include "app/main_window_core.h"

namespace marvend {
namespace {

// ListBoxModel::kNone is how the list box reports that no row is selected.
bool HasSelection(const ListBoxModel& listBox) {
    return listBox.GetCurSel() != ListBoxModel::kNone;
}

// A private item counts as selected only when the list has items and its list box reports a
// selection; both must hold.
bool PrivateItemSelected(const MainWindowState& state) {
    return !state.privateList.empty() && HasSelection(state.privateListBox);
}

// The group list box may not exist, so its presence is checked before it is dereferenced. With no
// box there is never a group selection.
bool GroupItemSelected(const MainWindowState& state) {
    return !state.groupList.empty() && state.groupListBox && HasSelection(*state.groupListBox);
}

}  // namespace

// Returns whether the command is enabled and, for menu items that carry a check mark, whether that
// mark is set. When there is no mark the second value is nullopt. Every command not listed below,
// Open and Exit among them, is enabled with no check mark.
CommandState CommandStateOf(const MainWindowState& state, CommandId command) {
    switch (command) {
        case CommandId::CloseGroup:
        case CommandId::SaveGroup:
        case CommandId::SaveGroupAs:
            return {state.groupMode, std::nullopt};
        case CommandId::EditItem:
        case CommandId::DeleteItem:
            return {PrivateItemSelected(state), std::nullopt};
        case CommandId::EditGroupItem:
        case CommandId::DeleteGroupItem:
            // A group item can be edited or deleted only in group mode, with the group pane shown,
            // and with a row selected there.
            return {state.groupMode && state.displayGroup && GroupItemSelected(state),
                    std::nullopt};
        case CommandId::ButtonEdit:
        case CommandId::ButtonDelete:
            // The buttons act on whichever list is active. For example, with the private list
            // active and empty, Edit is disabled even if a group row is selected.
            return {(state.activeList == kPrivateListActive && PrivateItemSelected(state)) ||
                        (state.activeList == kGroupListActive && GroupItemSelected(state)),
                    std::nullopt};
        case CommandId::DisplayGroup:
            // Showing the group pane only makes sense in group mode. The check mark follows
            // displayGroup.
            return {state.groupMode, state.displayGroup};
        case CommandId::DisplayDate:
            return {true, state.displayDate};
        case CommandId::PrintLog:
            return {true, state.printLog};
        case CommandId::DeleteAfterExecute:
            return {true, state.deleteAfterExecute};
        case CommandId::LoadOnStartup:
            return {true, state.loadOnStartup};
        case CommandId::HideIcon:
            // When the desktop places windows, Hide Icon is disabled but its check mark still
            // shows the stored value. Always On Top below follows the same rule.
            return {!state.desktopPlacesWindows, state.hideIcon};
        case CommandId::Notifications:
            return {true, state.notify};
        case CommandId::AlwaysOnTop:
            return {!state.desktopPlacesWindows, state.alwaysOnTop};
        case CommandId::StartAtLogin:
            return {true, state.startAtLogin};
        default:
            return {true, std::nullopt};
    }
}

// For the two commands that are disabled when the desktop places windows, a shared explanation
// replaces their usual prompt. Every other command gets its normal prompt.
std::string_view CommandPromptIn(const MainWindowState& state, CommandId command) {
    if (state.desktopPlacesWindows &&
        (command == CommandId::HideIcon || command == CommandId::AlwaysOnTop)) {
        return kDesktopPlacesWindowsPrompt;
    }
    return CommandPrompt(command);
}

// A font counts as bold only when its weight equals kBoldWeight exactly, and as italic when the
// italic flag is any non-zero value. So there are four possible names.
std::string_view FontStyleName(const LogicalFont& font) {
    const bool bold = font.weight == kBoldWeight;
    if (font.italic != 0) {
        return bold ? "Bold Italic" : "Italic";
    }
    return bold ? "Bold" : "Regular";
}

// RunCommand checks the enabled state again, so a stale menu item or accelerator cannot run a
// disabled command. It returns false only when the window is destroyed or the command is disabled.
// Otherwise it returns true, even if a dialog was cancelled.
bool MainWindowCore::RunCommand(CommandId command) {
    if (destroyed_ || !CommandStateOf(state_, command).enabled) {
        return false;
    }
    // Computed once before dispatch. Any value of activeList other than the private one sends the
    // buttons to the group schedule.
    const bool privateActive = state_.activeList == kPrivateListActive;
    switch (command) {
        case CommandId::Open:
        case CommandId::Close:
        case CommandId::Save:
        case CommandId::SaveAs:
        case CommandId::OpenGroup:
        case CommandId::CloseGroup:
        case CommandId::SaveGroup:
        case CommandId::SaveGroupAs:
            RunFileCommand(command);
            break;
        case CommandId::Exit:
            Close();
            break;
        case CommandId::AddItem:
            AddItemFlow(state_, host_, clock_, Schedule::Private);
            break;
        case CommandId::EditItem:
            EditItemFlow(state_, host_, clock_, Schedule::Private);
            break;
        case CommandId::DeleteItem:
            DeleteItemFlow(state_, host_, Schedule::Private);
            break;
        case CommandId::AddGroupItem:
            AddItemFlow(state_, host_, clock_, Schedule::Group);
            break;
        case CommandId::EditGroupItem:
            EditItemFlow(state_, host_, clock_, Schedule::Group);
            break;
        case CommandId::DeleteGroupItem:
            DeleteItemFlow(state_, host_, Schedule::Group);
            break;
        case CommandId::ButtonAdd:
            AddItemFlow(state_, host_, clock_, privateActive ? Schedule::Private : Schedule::Group);
            break;
        case CommandId::ButtonEdit:
            EditItemFlow(state_, host_, clock_,
                         privateActive ? Schedule::Private : Schedule::Group);
            break;
        case CommandId::ButtonDelete:
            DeleteItemFlow(state_, host_, privateActive ? Schedule::Private : Schedule::Group);
            break;
        case CommandId::IconFont:
            ChooseIconFont();
            break;
        case CommandId::DisplayGroup:
            ToggleGroupDisplay(state_, host_);
            break;
        case CommandId::HelpContents:
            host_.OpenHelpIndex();
            break;
        case CommandId::About:
            host_.ShowAbout();
            break;
        case CommandId::AlwaysOnTop:
            ToggleOption(OptionKey::AlwaysOnTop, state_.alwaysOnTop);
            break;
        case CommandId::DisplayDate:
            ToggleOption(OptionKey::DisplayDate, state_.displayDate);
            // A title that carries the clock shows the change at once; the caption of a
            // minimised window follows at the next minimise.
            if (state_.clockInTitle) {
                tick_.UpdateTitle();
            }
            break;
        case CommandId::PrintLog:
            ToggleOption(OptionKey::PrintLog, state_.printLog);
            break;
        case CommandId::DeleteAfterExecute:
            ToggleOption(OptionKey::DeleteAfterExecute, state_.deleteAfterExecute);
            break;
        case CommandId::LoadOnStartup:
            ToggleOption(OptionKey::LoadOnStartup, state_.loadOnStartup);
            break;
        case CommandId::HideIcon:
            ToggleOption(OptionKey::HideIcon, state_.hideIcon);
            break;
        case CommandId::Notifications:
            // Notifications is flipped here instead of through ToggleOption because it is stored
            // with WriteNotifyFlag, not as an option key.
            state_.notify = !state_.notify;
            host_.StateChanged();
            ReportSettingsWrite(WriteNotifyFlag(settings_, state_.notify));
            break;
        case CommandId::StartAtLogin:
            ToggleStartAtLogin();
            break;
        case CommandId::RunMissedItems:
            ChooseCatchUpMinutes();
            break;
    }
    return true;
}

// The supervisor reset comes before the files_ check, so it still happens when no file commands
// are attached.
void MainWindowCore::RunFileCommand(CommandId command) {
    if (command == CommandId::SaveGroup || command == CommandId::SaveGroupAs) {
        // Saving the group schedule ends supervisor mode first, whether the save then succeeds,
        // fails or is cancelled.
        state_.supervisor = false;
        host_.StateChanged();
    }
    // With no file commands attached, the file menu items do nothing but still count as run.
    if (files_ == nullptr) {
        return;
    }
    switch (command) {
        case CommandId::Open:
            files_->Open();
            break;
        case CommandId::Close:
            files_->Close();
            break;
        case CommandId::Save:
            files_->Save();
            break;
        case CommandId::SaveAs:
            files_->SaveAs();
            break;
        case CommandId::OpenGroup:
            files_->OpenGroup();
            break;
        case CommandId::CloseGroup:
            files_->CloseGroup();
            break;
        case CommandId::SaveGroup:
            files_->SaveGroup();
            break;
        case CommandId::SaveGroupAs:
            files_->SaveGroupAs();
            break;
        default:
            break;
    }
}

// The field is flipped and the host told before the write. If the write fails, ReportSettingsWrite
// reports it, but the in-memory value stays flipped.
void MainWindowCore::ToggleOption(OptionKey key, bool& field) {
    // Nothing else happens: the new value takes effect where the field is next read.
    field = !field;
    host_.StateChanged();
    ReportSettingsWrite(WriteOptionFlag(settings_, key, field));
}

// The dialog starts from the current font and its style name. An empty result means the person
// cancelled, and nothing changes.
void MainWindowCore::ChooseIconFont() {
    const std::optional<LogicalFont> chosen =
        host_.RunFontDialog(state_.iconLogFont, FontStyleName(state_.iconLogFont));
    if (!chosen) {
        return;
    }
    state_.iconLogFont = *chosen;
    // The face name is cut to kFaceNameMax before the redraw and the write. This keeps the name
    // that is shown the same as the name that is stored.
    if (state_.iconLogFont.faceName.size() > kFaceNameMax) {
        state_.iconLogFont.faceName.resize(kFaceNameMax);
    }
    host_.RedrawIconClock();
    const LogicalFont& font = state_.iconLogFont;
    // The italic byte is passed as a bool, so any non-zero value is written as italic.
    ReportSettingsWrite(
        WriteIconFontKeys(settings_, {font.faceName, font.height, font.italic != 0, font.weight}));
}

// Focus on either list box makes that list the active one, which the button-bar commands then
// follow.
void MainWindowCore::OnPrivateListFocus() {
    SelectPrivateList(state_, host_);
}

void MainWindowCore::OnGroupListFocus() {
    SelectGroupList(state_, host_);
}

}  // namespace marvend
