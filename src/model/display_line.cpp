// SPDX-License-Identifier: MIT
#include "model/display_line.h"

#include <vector>

#include "model/calendar_time.h"

namespace marvend {

namespace {

// Gives the text that closes the "(" DisplayLine has just written, followed by the tab before the
// action. An unknown raw mode from a file adds nothing, so the line runs straight from "(" to the
// action.
std::string_view DayRuleText(std::uint16_t repeatMode) {
    switch (repeatMode) {
        case static_cast<std::uint16_t>(RepeatMode::OneDayOnly):
            return "One Day Only)\t";
        case static_cast<std::uint16_t>(RepeatMode::DailyWeekly):
            return "Daily/Weekly)\t";
        case static_cast<std::uint16_t>(RepeatMode::Monthly):
            return "Monthly)\t";
        default:
            return {};
    }
}

}  // namespace

std::string DisplayLine(const MarvendEvent& item, bool use24Hour) {
    // Both columns come out empty together when the start has no local breakdown.
    std::string line = Format(item.m_start, "%x");
    line += '\t';
    line += FormatClockTime(item.m_start, use24Hour, true);
    line += "\t(";
    // The "Repeat " prefix appears only when m_repeatEvery is exactly 1; 0 or 2 add nothing. For
    // example: "03/05/24\t9:30 AM\t(Repeat Daily/Weekly)\tRestart Windows".
    if (item.m_repeatEvery == 1) {
        line += "Repeat ";
    }
    line += DayRuleText(item.m_repeatMode);
    // The raw 16-bit action is compared with ActionKind's values. CommandLine, Message and any
    // unknown number all show m_text as written.
    switch (item.m_action) {
        case static_cast<std::uint16_t>(ActionKind::RestartWindows):
            line += "Restart Windows";
            break;
        case static_cast<std::uint16_t>(ActionKind::RebootSystem):
            line += "Reboot System";
            break;
        default:
            line += item.m_text;
            break;
    }
    return line;
}

int AddToListBox(const MarvendEvent& item, ListBoxModel& listBox, bool use24Hour) {
    const int index = listBox.AddString(DisplayLine(item, use24Hour));
    listBox.SetItemData(index, static_cast<std::int32_t>(item.m_id));
    return index;
}

void FillListBox(const MarvendEventList& list, ListBoxModel& listBox, bool use24Hour) {
    // One merge instead of a sorted insert per item: a full list refills in linear time.
    std::vector<ListBoxModel::Line> lines;
    lines.reserve(list.size());
    for (const auto& item : list) {
        // The data is m_id widened with its sign, exactly as AddToListBox stores it, so
        // ItemIdOfLineData reads it back unchanged.
        lines.push_back({DisplayLine(*item, use24Hour), static_cast<std::int32_t>(item->m_id)});
    }
    listBox.AddLines(std::move(lines));
}

int ItemIdOfLineData(std::int32_t data) {
    // Only the low 16 bits count. For example, data 0xFFFFFFFF (m_id -1 widened) gives 0xFFFF,
    // which is -1 again, and 0x0001FFFF also gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(data & 0xFFFF));
}

std::optional<int> SelectedItemId(const ListBoxModel& listBox) {
    const int selection = listBox.GetCurSel();
    if (selection == ListBoxModel::kNone) {
        return std::nullopt;
    }
    // The selection is always a valid index here, so GetItemData's 0 for a missing line is not
    // reached.
    return ItemIdOfLineData(listBox.GetItemData(selection));
}

}  // namespace marvend
