// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/profile.h"
#include "model/calendar_time.h"

namespace marvend {

/// The file, in the configuration directory, that keeps the last minute the clock tick handled.
inline constexpr std::string_view kLastMinuteFileName = "MARVEND.LAST";

/// The last handled minute across the program's own downtime, so that a start can make up the
/// minutes missed while it was not running. The file holds the minute as seconds since
/// 1970-01-01 00:00 UTC on one line. It is replaced by a safe save each time, so a power cut
/// leaves the previous minute or the new one, never a damaged file.
class LastMinuteFile {
  public:
    explicit LastMinuteFile(std::filesystem::path path) : path_(std::move(path)) {}

    /// The recorded minute; none when there is no file, or it is not a regular file or does not
    /// hold a minute (then nothing is made up, as at a first start).
    std::optional<CalendarTime> Read() const;
    /// Records `minute` (seconds 0), creating the directory when needed.
    WriteStatus Write(CalendarTime minute) const;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace marvend
