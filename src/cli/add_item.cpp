#include "cli/add_item.h"

#include <array>
#include <cctype>

#include "app/edit_item_rules.h"
#include "cli/local_minute_text.h"

namespace marvend {

namespace {

constexpr std::array<std::string_view, 7> kDayNames = {"sun", "mon", "tue", "wed",
                                                       "thu", "fri", "sat"};

std::string Lower(std::string_view text) {
    std::string lower;
    for (const char c : text) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lower;
}

}  // namespace

std::optional<std::uint8_t> ParseWeekdayNames(std::string_view names, std::string& message) {
    std::uint8_t bits = 0;
    std::size_t at = 0;
    while (at <= names.size()) {
        const std::size_t comma = std::min(names.find(',', at), names.size());
        const std::string name = Lower(names.substr(at, comma - at));
        std::size_t day = 0;
        while (day < kDayNames.size() && kDayNames[day] != name) {
            ++day;
        }
        if (day == kDayNames.size()) {
            message = Quoted(names.substr(at, comma - at)) +
                      " is not a day name (Sun, Mon, Tue, Wed, Thu, Fri, Sat)";
            return std::nullopt;
        }
        bits = static_cast<std::uint8_t>(bits | (1u << day));
        at = comma + 1;
    }
    return bits;
}

bool BuildItem(const AddArguments& entries, std::unique_ptr<MarvendEvent>& item,
               std::string& message) {
    // The dialog's controls as a person would have set them for these entries.
    EditItemForm form;
    form.date = entries.date;
    form.startTime = entries.time;
    form.repeatEvery = entries.every.has_value();
    form.repeatMinutes = entries.every.value_or(std::string());
    form.endTime = entries.until;
    switch (entries.repeatMode) {
        case static_cast<std::uint16_t>(RepeatMode::DailyWeekly):
            form.dayRule = DayRuleRadio::DailyWeekly;
            break;
        case static_cast<std::uint16_t>(RepeatMode::Monthly):
            form.dayRule = DayRuleRadio::Monthly;
            break;
        default:
            form.dayRule = DayRuleRadio::OneDayOnly;
            break;
    }
    form.weekdays = entries.weekdays;
    switch (entries.action) {
        case static_cast<std::uint16_t>(ActionKind::CommandLine):
            form.action = ActionRadio::CommandLine;
            break;
        case static_cast<std::uint16_t>(ActionKind::Message):
            form.action = ActionRadio::Message;
            break;
        case static_cast<std::uint16_t>(ActionKind::RestartWindows):
            form.action = ActionRadio::Other;
            form.otherChoice = std::string(kRestartWindowsChoice);
            break;
        default:
            form.action = ActionRadio::Other;
            form.otherChoice = std::string(kRebootSystemChoice);
            break;
    }
    form.text = entries.text;
    form.specifyWorkingDir = entries.workingDir.has_value();
    form.workingDir = entries.workingDir.value_or(std::string());
    form.show = entries.showCommand == kShowIconized ? ShowRadio::Iconized
                : entries.showCommand == kShowHidden ? ShowRadio::Hidden
                                                     : ShowRadio::Normal;

    EditItemOkResult ok = CheckEditItemForm(form);
    if (ok.problem) {
        message = std::string(EditItemProblemText(*ok.problem));
        return false;
    }
    item = std::make_unique<MarvendEvent>(std::move(ok.fields));
    return true;
}

}  // namespace marvend
