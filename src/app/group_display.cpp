// SPDX-License-Identifier: MIT
#include "app/group_display.h"

#include "model/display_line.h"

namespace marvend {

void ShowGroupList(MainWindowState& state, UiHost& host) {
    // emplace replaces any existing box with a new, empty one; filling it is the caller's job.
    state.groupListBox.emplace();
    state.displayGroup = true;
    host.GroupListShown(true);
    host.StateChanged();
}

void HideGroupList(MainWindowState& state, UiHost& host) {
    state.groupListBox.reset();
    state.displayGroup = false;
    host.GroupListShown(false);
    host.StateChanged();
}

void ToggleGroupDisplay(MainWindowState& state, UiHost& host) {
    if (state.displayGroup) {
        // The private list is made current after the group box is gone, so its guard finds no box
        // to clear.
        HideGroupList(state, host);
        SelectPrivateList(state, host);
        return;
    }
    ShowGroupList(state, host);
    // ShowGroupList leaves the box empty, so it is filled here before the UI is told that it
    // changed.
    FillListBox(state.groupList, *state.groupListBox, state.use24Hour);
    host.ListBoxChanged(ListBoxId::Group);
}

void SelectPrivateList(MainWindowState& state, UiHost& host) {
    state.activeList = kPrivateListActive;
    // Both checks guard against clearing the selection of a group box that does not exist.
    if (state.displayGroup && state.groupListBox) {
        state.groupListBox->SetCurSel(ListBoxModel::kNone);
    }
    host.StateChanged();
}

void SelectGroupList(MainWindowState& state, UiHost& host) {
    state.activeList = kGroupListActive;
    state.privateListBox.SetCurSel(ListBoxModel::kNone);
    host.StateChanged();
}

}  // namespace marvend
