// SPDX-License-Identifier: MIT
#include "app/last_minute_file.h"

#include <charconv>
#include <climits>
#include <fstream>
#include <string>

#include "storage/safe_save.h"

namespace marvend {
namespace {

// The one line the file holds, with room for odd spaces; anything longer is not ours.
constexpr std::size_t kMostBytes = 64;

}  // namespace

std::optional<CalendarTime> LastMinuteFile::Read() const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path_, error)) {
        return std::nullopt;
    }
    std::ifstream in(path_, std::ios::binary);
    // Reading one byte more than kMostBytes shows an over-long file: 65 bytes read means the file
    // is not the one-line minute and is refused.
    std::string text(kMostBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.empty() || text.size() > kMostBytes) {
        return std::nullopt;
    }
    // Only trailing newline, carriage return and spaces go, so "120\r\n" parses as 120; a leading
    // space stays and makes from_chars fail.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    long long seconds = -1;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Every remaining byte must be a digit, and the value must fit a signed 32-bit count of
    // seconds, so a minus sign, trailing text or more than INT32_MAX gives none.
    if (status != std::errc() || end != text.data() + text.size() || seconds < 0 ||
        seconds > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<CalendarTime>(seconds);
}

WriteStatus LastMinuteFile::Write(CalendarTime minute) const {
    std::error_code error;
    if (path_.has_parent_path()) {
        std::filesystem::create_directories(path_.parent_path(), error);
        if (error) {
            return {false, "Cannot create the directory " + path_.parent_path().string() + ": " +
                               error.message()};
        }
    }
    // Decimal seconds with one newline, the form Read accepts.
    const SaveResult saved = SaveFileSafely(path_.string(), std::to_string(minute) + "\n");
    if (!saved.ok()) {
        return {false, saved.message};
    }
    return {};
}

}  // namespace marvend
