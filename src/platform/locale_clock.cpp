// SPDX-License-Identifier: MIT
#include "platform/locale_clock.h"

#include <langinfo.h>
#include <locale.h>

#include <string>

namespace marvend {

std::optional<bool> TimeFormatUses24Hour(std::string_view format) {
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        if (format[i] != '%') {
            continue;
        }
        std::size_t k = i + 1;
        // Flags, width and the E/O modifiers of glibc's strftime.
        while (k < format.size() &&
               std::string_view("_-0^#EO123456789").find(format[k]) != std::string_view::npos) {
            ++k;
        }
        if (k >= format.size()) {
            break;
        }
        switch (format[k]) {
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
        i = k;  // "%%" and every other conversion are skipped whole
    }
    return std::nullopt;
}

std::optional<bool> LocaleUses24Hour() {
    // A locale object of our own, so the process-wide locale is left as it is and the environment
    // is read afresh each time.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) {
        return std::nullopt;
    }
    const std::string format = nl_langinfo_l(T_FMT, locale);
    freelocale(locale);
    return TimeFormatUses24Hour(format);
}

}  // namespace marvend
