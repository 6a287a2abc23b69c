#include "cli/schedule_json.h"

#include <nlohmann/json.hpp>

#include "cli/text_encoding.h"

namespace marvend {

std::string ScheduleAsJson(const LoadedSchedule& schedule) {
    using Json = nlohmann::ordered_json;
    Json items = Json::array();
    for (const auto& item : schedule.file.list) {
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
        });
    }
    const std::string& header = schedule.file.header;
    const Json document = {
        {"header", TextAsUtf8(header)},    {"version", TextAsUtf8(HeaderVersion(header))},
        {"kind", KindName(schedule.kind)}, {"password_set", !schedule.file.password.empty()},
        {"items", std::move(items)},
    };
    // Texts are valid UTF-8 by now; replacing is only a guard against a throw.
    return document.dump(2, ' ', false, Json::error_handler_t::replace);
}

}  // namespace marvend
