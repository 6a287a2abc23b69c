// SPDX-License-Identifier: MIT
#include "cli/schedule_json.h"

#include <nlohmann/json.hpp>

#include "cli/local_minute_text.h"
#include "cli/text_encoding.h"
#include "model/marvend_event.h"

namespace marvend {

namespace {

using Json = nlohmann::ordered_json;

// The readable names are the words marvend-cli's add takes for the same values.
Json RepeatModeName(std::uint16_t mode) {
    // Values outside the known set map to JSON null. The raw number still stands beside it in the
    // item, so nothing is lost.
    switch (mode) {
        case static_cast<std::uint16_t>(RepeatMode::OneDayOnly):
            return "once";
        case static_cast<std::uint16_t>(RepeatMode::DailyWeekly):
            return "weekly";
        case static_cast<std::uint16_t>(RepeatMode::Monthly):
            return "monthly";
        default:
            return nullptr;
    }
}

Json ActionName(std::uint16_t action) {
    switch (action) {
        case static_cast<std::uint16_t>(ActionKind::CommandLine):
            return "command";
        case static_cast<std::uint16_t>(ActionKind::Message):
            return "message";
        case static_cast<std::uint16_t>(ActionKind::RestartWindows):
            return "restart-windows";
        case static_cast<std::uint16_t>(ActionKind::RebootSystem):
            return "reboot-system";
        default:
            return nullptr;
    }
}

Json ShowCommandName(std::uint16_t show) {
    switch (show) {
        case kShowNormal:
            return "normal";
        case kShowIconized:
            return "iconized";
        case kShowHidden:
            return "hidden";
        default:
            return nullptr;
    }
}

Json WeekdayNames(std::uint8_t weekdays) {
    // Bit n of the mask is day n, with Sunday at bit 0: 0x22 (bits 1 and 5) gives ["Mon", "Fri"].
    // Bit 7 is never looked at.
    static constexpr const char* kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    Json names = Json::array();
    for (int day = 0; day < 7; ++day) {
        if ((weekdays & (1u << day)) != 0) {
            names.push_back(kNames[day]);
        }
    }
    return names;
}

Json IsoLocal(CalendarTime time) {
    const std::string text = FormatIsoLocal(time);
    // An empty text from FormatIsoLocal marks a time with no local form, which the JSON shows as
    // null rather than "".
    return text.empty() ? Json(nullptr) : Json(text);
}

// Texts are valid UTF-8 by now; replacing is only a guard against a throw.
std::string Dump(const Json& document) {
    // Two-space indent, and ensure_ascii off so UTF-8 text stays readable. The replace handler
    // turns any invalid byte sequence into U+FFFD instead of throwing.
    return document.dump(2, ' ', false, Json::error_handler_t::replace);
}

// ordered_json keeps insertion order, so these fields appear exactly in this order in both info
// and dump.
Json InfoFields(const LoadedSchedule& schedule) {
    const std::string& header = schedule.file.header;
    return {
        {"header", TextAsUtf8(header)},
        {"version", TextAsUtf8(HeaderVersion(header))},
        {"kind", KindName(schedule.kind)},
        {"password_set", !schedule.file.password.empty()},
    };
}

}  // namespace

std::string ScheduleAsJson(const LoadedSchedule& schedule) {
    Json items = Json::array();
    for (const auto& item : schedule.file.list) {
        // Each item has its stored numbers first, then the readable forms derived from the same
        // fields. A consumer can rely on the raw values even where a name is null.
        items.push_back(Json{
            {"id", item->m_id},
            {"start", item->m_start},
            {"repeat_every", item->m_repeatEvery},
            {"repeat_minutes", item->m_repeatMinutes},
            {"until", item->m_until},
            {"repeat_mode", item->m_repeatMode},
            {"action", item->m_action},
            {"show_command", item->m_showCommand},
            {"weekdays", item->m_weekdays},
            {"text", TextAsUtf8(item->m_text)},
            {"working_dir", TextAsUtf8(item->m_workingDir)},
            {"repeat_mode_name", RepeatModeName(item->m_repeatMode)},
            {"action_name", ActionName(item->m_action)},
            {"show_command_name", ShowCommandName(item->m_showCommand)},
            {"weekday_names", WeekdayNames(item->m_weekdays)},
            {"start_local", IsoLocal(item->m_start)},
            {"until_local", IsoLocal(item->m_until)},
        });
    }
    // "format" comes first and the info fields follow. With ordered_json, update appends keys it
    // does not already hold, and "items" is added last, so the array ends the object.
    Json document = {{"format", kDumpFormat}};
    document.update(InfoFields(schedule));
    document["items"] = std::move(items);
    return Dump(document);
}

std::string InfoAsJson(const LoadedSchedule& schedule) {
    Json document = InfoFields(schedule);
    // Here "items" is the count of items, while in dump the same key holds the array.
    document["items"] = schedule.file.list.size();
    return Dump(document);
}

std::string ListAsJson(const std::vector<ListedLine>& lines) {
    Json array = Json::array();
    for (const ListedLine& line : lines) {
        Json entry = {{"id", line.id}, {"line", TextAsUtf8(line.text)}};
        // date, time and repeat hold no tabs; the event is the rest, tabs and all.
        std::size_t at = 0;
        // Splits off three columns at the next tab each. For "1/2\t10:00\tonce\trun x\ty" this
        // gives date "1/2", time "10:00", repeat "once" and event "run x\ty". When a tab is
        // missing, substr takes the rest of the text, `at` moves to the end, and the later columns
        // and event come out empty.
        for (const char* column : {"date", "time", "repeat"}) {
            const std::size_t tab = line.text.find('\t', at);
            entry[column] = TextAsUtf8(line.text.substr(at, tab - at));
            at = tab == std::string::npos ? line.text.size() : tab + 1;
        }
        entry["event"] = TextAsUtf8(line.text.substr(at));
        array.push_back(std::move(entry));
    }
    return Dump(array);
}

std::string FiringsAsJson(const std::vector<ListedFiring>& firings) {
    Json array = Json::array();
    for (const ListedFiring& firing : firings) {
        array.push_back(Json{
            {"minute", IsoLocal(firing.minute)},
            {"time", firing.minute},
            {"id", firing.id},
            {"event", TextAsUtf8(firing.event)},
        });
    }
    return Dump(array);
}

}  // namespace marvend
