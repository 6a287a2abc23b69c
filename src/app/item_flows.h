// SPDX-License-Identifier: MIT
#pragma once

#include "app/main_window_state.h"
#include "app/ui_host.h"
#include "model/clock.h"

namespace marvend {

/// Which schedule a flow works on.
enum class Schedule { Private, Group };

/// Add Item: the Edit Schedule Item dialog in add mode; on OK the new item joins the list (with
/// the smallest free identifier) and its line the list box, and the schedule is marked modified.
/// The group flow first passes the supervisor gate; its OK starts a group schedule when none is
/// open and shows the group list. If no group schedule exists after the dialog, supervisor mode
/// ends.
void AddItemFlow(MainWindowState& state, UiHost& host, const Clock& clock, Schedule schedule);

/// Edit Item on the list box's selected line. The dialog works on a copy of the item; after OK
/// the item is found again by its identifier, because the clock tick may have removed it (and
/// refilled the list box) while the dialog was open. If it is gone, the edited values come back
/// as a new item, so the user's OK is never lost. The edited line takes its sorted place,
/// unselected.
void EditItemFlow(MainWindowState& state, UiHost& host, const Clock& clock, Schedule schedule);

/// Delete Item on the list box's selected line, without a question.
void DeleteItemFlow(MainWindowState& state, UiHost& host, Schedule schedule);

}  // namespace marvend
