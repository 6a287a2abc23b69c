// SPDX-License-Identifier: MIT
#include "app/item_flows.h"

#include <memory>
#include <optional>

#include "app/group_display.h"
#include "app/supervisor.h"
#include "model/display_line.h"

namespace marvend {
namespace {

MarvendEventList& ListOf(MainWindowState& state, Schedule schedule) {
    return schedule == Schedule::Private ? state.privateList : state.groupList;
}

/// The schedule's list box; none while the group list is not shown.
ListBoxModel* ListBoxOf(MainWindowState& state, Schedule schedule) {
    if (schedule == Schedule::Private) {
        return &state.privateListBox;
    }
    return state.groupListBox ? &*state.groupListBox : nullptr;
}

ListBoxId IdOf(Schedule schedule) {
    return schedule == Schedule::Private ? ListBoxId::Private : ListBoxId::Group;
}

void MarkModified(MainWindowState& state, UiHost& host, Schedule schedule) {
    (schedule == Schedule::Private ? state.privateModified : state.groupModified) = true;
    host.StateChanged();
}

/// Group changes first pass the supervisor gate.
bool MayChange(MainWindowState& state, UiHost& host, Schedule schedule) {
    return schedule == Schedule::Private || state.supervisor || RequireSupervisor(state, host);
}

/// Numbers the new item into the list; null, after telling the user, when every identifier of
/// the list is taken.
MarvendEvent* AddNewItem(MarvendEventList& list, const EventFields& fields, UiHost& host) {
    const int id = list.AddItem(std::make_unique<MarvendEvent>(fields));
    if (id < 0) {
        host.ShowMessage(host.ApplicationName(),
                         "The schedule is full: no more items can be added.",
                         MessageIcon::Exclamation);
        return nullptr;
    }
    return list.FindItem(id);
}

void AddLine(MainWindowState& state, UiHost& host, Schedule schedule, const MarvendEvent& item) {
    if (ListBoxModel* listBox = ListBoxOf(state, schedule)) {
        AddToListBox(item, *listBox, state.use24Hour);
        host.ListBoxChanged(IdOf(schedule));
    }
}

/// The index of the first line whose data leads back to `id`, or kNone.
int LineOfItem(const ListBoxModel& listBox, int id) {
    for (int i = 0; i < listBox.GetCount(); ++i) {
        if (ItemIdOfLineData(listBox.GetItemData(i)) == id) {
            return i;
        }
    }
    return ListBoxModel::kNone;
}

EditItemRequest AddRequest(const MainWindowState& state, const Clock& clock) {
    EditItemRequest request;
    request.mode = EditItemMode::Add;
    request.use24Hour = state.use24Hour;
    request.now = clock.Now();
    return request;
}

}  // namespace

void AddItemFlow(MainWindowState& state, UiHost& host, const Clock& clock, Schedule schedule) {
    if (!MayChange(state, host, schedule)) {
        return;
    }
    const std::optional<EventFields> fields = host.RunEditItemDialog(AddRequest(state, clock));
    if (fields) {
        MarvendEventList& list = ListOf(state, schedule);
        if (MarvendEvent* item = AddNewItem(list, *fields, host)) {
            if (schedule == Schedule::Private) {
                AddLine(state, host, schedule, *item);
            } else {
                // Adding a group item starts a group schedule when none is open.
                state.groupMode = true;
                if (state.displayGroup) {
                    AddLine(state, host, schedule, *item);
                } else {
                    ToggleGroupDisplay(state, host);
                }
            }
            MarkModified(state, host, schedule);
        }
    }
    if (schedule == Schedule::Group && !state.groupMode) {
        state.supervisor = false;
        host.StateChanged();
    }
}

void EditItemFlow(MainWindowState& state, UiHost& host, const Clock& clock, Schedule schedule) {
    if (!MayChange(state, host, schedule)) {
        return;
    }
    const ListBoxModel* listBox = ListBoxOf(state, schedule);
    if (listBox == nullptr || listBox->GetCurSel() == ListBoxModel::kNone) {
        return;
    }
    // The chosen line, remembered whole: several items may share an identifier, so the line
    // to replace is this one, not the first line that carries the identifier.
    const int selection = listBox->GetCurSel();
    const ListBoxModel::Line chosen = listBox->lines()[static_cast<std::size_t>(selection)];
    const int id = ItemIdOfLineData(chosen.data);
    MarvendEventList& list = ListOf(state, schedule);
    const MarvendEvent* before = list.FindItem(id);
    if (before == nullptr) {
        return;
    }
    EditItemRequest request;
    request.mode = EditItemMode::Edit;
    request.fields = before->GetFields();
    request.use24Hour = state.use24Hour;
    request.now = clock.Now();
    before = nullptr;  // the tick may destroy it while the dialog is open

    const std::optional<EventFields> edited = host.RunEditItemDialog(request);
    if (!edited) {
        return;
    }
    MarvendEvent* item = list.FindItem(id);
    if (item != nullptr) {
        item->SetFields(*edited);
        if (ListBoxModel* box = ListBoxOf(state, schedule)) {
            // A refill while the dialog was open (a due pass, a group refresh, a new time format)
            // moves the lines: then the line is found again by its data.
            const bool stillThere =
                selection < box->GetCount() &&
                box->lines()[static_cast<std::size_t>(selection)].data == chosen.data &&
                box->GetText(selection) == chosen.text;
            const int line = stillThere ? selection : LineOfItem(*box, id);
            if (line != ListBoxModel::kNone) {
                box->DeleteString(line);
            }
        }
        AddLine(state, host, schedule, *item);
    } else if ((item = AddNewItem(list, *edited, host)) != nullptr) {
        AddLine(state, host, schedule, *item);
    } else {
        return;
    }
    MarkModified(state, host, schedule);
}

void DeleteItemFlow(MainWindowState& state, UiHost& host, Schedule schedule) {
    if (!MayChange(state, host, schedule)) {
        return;
    }
    ListBoxModel* listBox = ListBoxOf(state, schedule);
    if (listBox == nullptr) {
        return;
    }
    const int selection = listBox->GetCurSel();
    if (selection == ListBoxModel::kNone) {
        return;
    }
    const int id = ItemIdOfLineData(listBox->GetItemData(selection));
    listBox->DeleteString(selection);
    host.ListBoxChanged(IdOf(schedule));
    ListOf(state, schedule).DeleteItem(id);
    MarkModified(state, host, schedule);
}

}  // namespace marvend
