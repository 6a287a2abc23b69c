// The locale's 12/24-hour preference, built into the tool only while the platform folder has no
// implementation of its own (see CMakeLists.txt); the contract is platform/locale_clock.h.
#include <langinfo.h>
#include <locale.h>

#include <cctype>

#include "platform/locale_clock.h"

namespace marvend {

std::optional<bool> TimeFormatUses24Hour(std::string_view format) {
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        std::size_t at = i + 1;
        // Flags, a width and the E/O modifiers may stand between "%" and the conversion.
        while (at < format.size() &&
               (format[at] == '-' || format[at] == '_' || format[at] == '0' || format[at] == '^' ||
                format[at] == '#' || std::isdigit(static_cast<unsigned char>(format[at])) ||
                format[at] == 'E' || format[at] == 'O')) {
            ++at;
        }
        if (at >= format.size()) {
            break;
        }
        switch (format[at]) {
            case 'H':
            case 'k':
            case 'R':
            case 'T':
                return true;
            case 'I':
            case 'l':
            case 'r':
                return false;
            default:
                break;
        }
        i = at;
    }
    return std::nullopt;
}

std::optional<bool> LocaleUses24Hour() {
    const locale_t locale = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return std::nullopt;
    }
    const char* format = ::nl_langinfo_l(T_FMT, locale);
    std::optional<bool> result;
    if (format != nullptr) {
        result = TimeFormatUses24Hour(format);
    }
    ::freelocale(locale);
    return result;
}

}  // namespace marvend
