// SPDX-License-Identifier: MIT
#pragma once

#include "app/main_window_state.h"
#include "app/ui_host.h"

namespace marvend {

/// Creates the group list box (empty) and sets `displayGroup`; the UI lays the two lists out.
void ShowGroupList(MainWindowState& state, UiHost& host);

/// Destroys the group list box and clears `displayGroup`; the private list takes the whole area.
void HideGroupList(MainWindowState& state, UiHost& host);

/// Display Group (517): hides the group list and makes the private list current, or shows the
/// group list filled with `groupList`.
void ToggleGroupDisplay(MainWindowState& state, UiHost& host);

/// The private list box got the focus: it becomes the current list and the group list box loses
/// its selection.
void SelectPrivateList(MainWindowState& state, UiHost& host);

/// The group list box got the focus: it becomes the current list and the private list box loses
/// its selection.
void SelectGroupList(MainWindowState& state, UiHost& host);

}  // namespace marvend
