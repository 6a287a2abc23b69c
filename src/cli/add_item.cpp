// SPDX-License-Identifier: MIT
#include "cli/add_item.h"

#include <array>
#include <cctype>

#include "app/edit_item_rules.h"
#include "cli/local_minute_text.h"

namespace marvend {

namespace {

// The index is the bit position in the weekday mask, from Sunday at bit 0 to Saturday at bit 6.
// The entries are lower case because names are compared after Lower.
constexpr std::array<std::string_view, 7> kDayNames = {"sun", "mon", "tue", "wed",
                                                       "thu", "fri", "sat"};

// Each byte goes through unsigned char, since std::tolower is undefined for negative char values
// other than EOF.
std::string Lower(std::string_view text) {
    std::string lower;
    for (const char c : text) {
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lower;
}

/// A date written YYYY-MM-DD that names a real calendar day.
std::optional<FullDate> ParseIsoDate(std::string_view text) {
    // Gives -1 at the first non-digit, which the range checks below reject as a year, month or
    // day. It indexes without bounds checks, so it is only called after the length test.
    const auto digits = [&text](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
                return -1;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const FullDate date{digits(0, 4), digits(5, 2), digits(8, 2)};
    // February allows 29 here in every year, and the leap test below narrows it: 2023-02-29 and
    // 1900-02-29 are refused, while 2000-02-29 is kept.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 0 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > kDays[date.month - 1]) {
        return std::nullopt;
    }
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    if (date.month == 2 && date.day == 29 && !leap) {
        return std::nullopt;
    }
    return date;
}

}  // namespace

// Takes comma-separated names in any letter case, with no spaces allowed: "Mon,fri" gives bit 1 |
// bit 5 = 34, and a repeated name sets the same bit again. Because the loop runs while at <= size,
// an empty text or a trailing comma yields an empty name and fails.
std::optional<std::uint8_t> ParseWeekdayNames(std::string_view names, std::string& message) {
    std::uint8_t bits = 0;
    std::size_t at = 0;
    while (at <= names.size()) {
        // npos is clamped to the end, so the last name runs to the end of the text and at becomes
        // size + 1, which ends the loop.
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
    // Any repeatMode other than DailyWeekly or Monthly falls to one day only. Likewise below, any
    // action other than the first three becomes the reboot choice.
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

    // A date in YYYY-MM-DD form that names a real day is checked with that date. Otherwise the
    // plain form check handles entries.date.
    const std::optional<FullDate> iso = ParseIsoDate(entries.date);
    EditItemOkResult ok = iso ? CheckEditItemFormOn(*iso, form) : CheckEditItemForm(form);
    if (ok.problem) {
        message = std::string(EditItemProblemText(*ok.problem));
        const std::string_view reason = EditItemProblemReason(*ok.problem);
        // The reason follows after a colon only when there is one, as in "text: reason".
        if (!reason.empty()) {
            message.append(": ").append(reason);
        }
        return false;
    }
    // item is set only on success; after a failed check it is left as it was.
    item = std::make_unique<MarvendEvent>(std::move(ok.fields));
    return true;
}

}  // namespace marvend
