#include "cli/add_item.h"

#include <array>
#include <cctype>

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
            message = "\"" + std::string(names.substr(at, comma - at)) +
                      "\" is not a day name (Sun, Mon, Tue, Wed, Thu, Fri, Sat)";
            return std::nullopt;
        }
        bits = static_cast<std::uint8_t>(bits | (1u << day));
        at = comma + 1;
    }
    return bits;
}

bool BuildItem(const AddArguments& entries, std::unique_ptr<MarvendEvent>& item,
               std::string& message) {
    (void)entries;
    (void)item;
    message = "not built yet";
    return false;
}

}  // namespace marvend
