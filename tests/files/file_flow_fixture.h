// SPDX-License-Identifier: MIT
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_state.h"
#include "app/settings.h"
#include "files/schedule_file_commands.h"
#include "model/display_line.h"
#include "model/marvend_event.h"
#include "storage/schedule_file.h"
#include "support/scripted_ui_host.h"
#include "support/temp_dir.h"

namespace marvend::file_flow {

/// A one-day item at 09:30 on 1993-07-04 that shows `text`.
inline EventFields ItemFields(std::string text) {
    EventFields fields;
    fields.start = FromLocal(1993, 7, 4, 9, 30, 0);
    fields.until = fields.start;
    fields.repeatMode = static_cast<std::uint16_t>(RepeatMode::OneDayOnly);
    fields.action = static_cast<std::uint16_t>(ActionKind::Message);
    fields.text = std::move(text);
    return fields;
}

/// A list holding one item per text, numbered as the Add flow numbers them.
inline MarvendEventList ListOf(const std::vector<std::string>& texts) {
    MarvendEventList list;
    for (const auto& text : texts) {
        list.AddItem(std::make_unique<MarvendEvent>(ItemFields(text)));
    }
    return list;
}

/// The texts of a list's items, in list order.
inline std::vector<std::string> Texts(const MarvendEventList& list) {
    std::vector<std::string> texts;
    for (const auto& item : list) {
        texts.push_back(item->m_text);
    }
    return texts;
}

/// The bytes of a whole schedule file holding these items.
inline std::string ScheduleBytes(ScheduleKind kind, const std::vector<std::string>& texts,
                                 std::string_view password = {}) {
    std::string bytes;
    WriteSchedule(bytes, kind, ListOf(texts), password);
    return bytes;
}

/// Writes bytes to a file in place.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// What the item commands do on OK in the Add dialog: the item joins the list and its list box.
inline void AddPrivateItem(MainWindowState& state, const std::string& text) {
    const int id = state.privateList.AddItem(std::make_unique<MarvendEvent>(ItemFields(text)));
    AddToListBox(*state.privateList.FindItem(id), state.privateListBox, state.use24Hour);
    state.privateModified = true;
}

inline void AddGroupItem(MainWindowState& state, const std::string& text) {
    const int id = state.groupList.AddItem(std::make_unique<MarvendEvent>(ItemFields(text)));
    if (state.groupListBox) {
        AddToListBox(*state.groupList.FindItem(id), *state.groupListBox, state.use24Hour);
    }
    state.groupMode = true;
    state.groupModified = true;
}

/// The line texts of a list box.
inline std::vector<std::string> Lines(const ListBoxModel& box) {
    std::vector<std::string> lines;
    for (const auto& line : box.lines()) {
        lines.push_back(line.text);
    }
    return lines;
}

/// The message box event the scripted host records for a file error.
inline std::string FileError(std::string_view text) {
    return "message:File error|" + std::string(text);
}

/// The notice event the scripted host records for a file error raised by the group refresh.
inline std::string FileNotice(std::string_view text) {
    return "notice:File error|" + std::string(text);
}

/// The questions, message boxes, notices and file dialogs, in the order they were shown.
inline std::vector<std::string> Shown(const ScriptedUiHost& host) {
    std::vector<std::string> shown;
    for (const auto& event : host.events) {
        if (event.rfind("ask:", 0) == 0 || event.rfind("message:", 0) == 0 ||
            event.rfind("notice:", 0) == 0 || event.rfind("file:", 0) == 0) {
            shown.push_back(event);
        }
    }
    return shown;
}

/// One workstation's main window state with its file commands, sharing a configuration directory
/// of its own.
struct Workstation {
    TempDir config;
    MainWindowState state;
    ScriptedUiHost host;
    ScheduleFileCommands files{state, host, SettingsPathsIn(config.path(), "marvend")};
    PrivateFileCommands& privateFiles = files.privateFiles();
    GroupFileCommands& groupFiles = files.groupFiles();
};

}  // namespace marvend::file_flow
