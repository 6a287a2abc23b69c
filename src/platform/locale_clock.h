// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

namespace marvend {

/// Whether a strftime time format writes the hour on the 24-hour clock: true for %H, %k, %R, %T,
/// false for %I, %l, %r; none when it writes no hour (the first hour conversion decides).
std::optional<bool> TimeFormatUses24Hour(std::string_view format);

/// The user's 12/24-hour preference from the time format (T_FMT) of the LC_TIME locale the
/// environment names; none when that locale cannot be loaded or its format has no hour.
/// Reads the environment afresh on each call, so a re-read after a locale change sees the new one.
std::optional<bool> LocaleUses24Hour();

}  // namespace marvend
