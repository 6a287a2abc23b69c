// SPDX-License-Identifier: MIT
#include "cli/read_commands.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/local_minute_text.h"
#include "cli/next_firings.h"
#include "cli/schedule_access.h"
#include "cli/schedule_json.h"
#include "cli/text_encoding.h"
#include "engine/due_pass.h"
#include "model/display_line.h"
#include "model/list_box_model.h"
#include "platform/locale_clock.h"

namespace marvend {

namespace {

/// The last column of a display line: everything after its third tab (the date and time columns
/// hold no tabs, and an item's text may).
std::string EventColumn(const std::string& line) {
    // Walks past three tabs: "d\tt\tr\tcmd\targ" gives "cmd\targ". With fewer than three tabs the
    // result is empty.
    std::size_t at = 0;
    for (int tabs = 0; tabs < 3; ++tabs) {
        at = line.find('\t', at);
        if (at == std::string::npos) {
            return {};
        }
        ++at;
    }
    return line.substr(at);
}

}  // namespace

// password_set reports only whether the stored password is non-empty; the password itself is never
// printed.
int RunInfo(const FileArgument& file, bool json) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    if (json) {
        std::cout << InfoAsJson(schedule) << '\n';
        return kExitOk;
    }
    const std::string& header = schedule.file.header;
    std::cout << "header: " << TextAsUtf8(header) << '\n'
              << "version: " << TextAsUtf8(HeaderVersion(header)) << '\n'
              << "kind: " << KindName(schedule.kind) << '\n'
              << "password_set: " << (schedule.file.password.empty() ? "no" : "yes") << '\n'
              << "items: " << schedule.file.list.size() << '\n';
    return kExitOk;
}

int RunList(const FileArgument& file, std::optional<bool> use24Hour, bool json) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    // Without a preference from the locale the desktop program starts on the 12-hour clock.
    const bool twentyFour = use24Hour ? *use24Hour : LocaleUses24Hour().value_or(false);
    ListBoxModel listBox;
    // The lines come out in the list box's order, not in file order, so the output order can
    // differ from dump's.
    FillListBox(schedule.file.list, listBox, twentyFour);
    if (json) {
        std::vector<ListedLine> lines;
        for (const auto& line : listBox.lines()) {
            // The list box line's data field holds the item's identifier, which becomes the id in
            // the JSON.
            lines.push_back({line.data, line.text});
        }
        std::cout << ListAsJson(lines) << '\n';
        return kExitOk;
    }
    for (const auto& line : listBox.lines()) {
        std::cout << TextAsUtf8(line.text) << '\n';
    }
    return kExitOk;
}

int RunDump(const FileArgument& file) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    std::cout << ScheduleAsJson(schedule) << '\n';
    return kExitOk;
}

int RunDue(const FileArgument& file, CalendarTime at) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    // The minute is built once from `at` and tested against every item, so all items are judged
    // for the same minute.
    DueMinute minute(at);
    for (const auto& item : schedule.file.list) {
        // IsDue only tests the item; nothing is carried out, and the identifiers print in list
        // order.
        if (IsDue(*item, minute)) {
            std::cout << item->m_id << '\n';
        }
    }
    return kExitOk;
}

int RunNext(const FileArgument& file, std::optional<CalendarTime> from, std::size_t count,
            bool json) {
    LoadedSchedule schedule;
    if (!Load(file, schedule)) {
        return kExitFileError;
    }
    const CalendarTime start = from ? *from : Now();
    // The check applies to an explicit `from` as well as to the clock, and either case ends with
    // the file-error exit status.
    if (start < 0) {
        std::cerr << "marvend-cli: the clock's time lies outside the range of schedule times\n";
        return kExitFileError;
    }
    const auto& list = schedule.file.list;
    std::vector<ListedFiring> firings;
    // The window ends one year after start, and `count` caps the number of results. An item due
    // only later than that window never appears.
    for (const Firing& firing : NextFirings(list, start, OneYearAfter(start), count)) {
        // at() checks the index; firing.index is the item's position in the same list that was
        // given to NextFirings.
        const MarvendEvent& item = list.at(firing.index);
        // The event column reads the same in either clock mode.
        firings.push_back({firing.minute, item.m_id, EventColumn(DisplayLine(item, true))});
    }
    if (json) {
        std::cout << FiringsAsJson(firings) << '\n';
        return kExitOk;
    }
    for (const ListedFiring& firing : firings) {
        std::cout << FormatLocalMinute(firing.minute) << '\t' << firing.id << '\t'
                  << TextAsUtf8(firing.event) << '\n';
    }
    return kExitOk;
}

}  // namespace marvend
