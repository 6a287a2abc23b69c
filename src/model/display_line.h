// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/list_box_model.h"
#include "model/marvend_event.h"
#include "model/marvend_event_list.h"

namespace marvend {

/// The item's line in a schedule list box: date, time, repeat mode and event, separated by tabs.
/// The line is kept whole however long the item's text is (the list box has no length limit).
std::string DisplayLine(const MarvendEvent& item, bool use24Hour);

/// Adds the item's line to the list box with the item's `m_id`, widened with its sign, as the
/// line's data. Returns the line's index.
int AddToListBox(const MarvendEvent& item, ListBoxModel& listBox, bool use24Hour);

/// AddToListBox for every item of the list, first to last, done as one merge (the list box's
/// listener hears one ContentReset). Does not empty the list box first.
void FillListBox(const MarvendEventList& list, ListBoxModel& listBox, bool use24Hour);

/// The identifier a line's data leads back to: its low 16 bits, as a signed 16-bit number.
int ItemIdOfLineData(std::int32_t data);

/// The identifier of the selected line's item; none when no line is selected.
std::optional<int> SelectedItemId(const ListBoxModel& listBox);

}  // namespace marvend
