// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/marvend_event_list.h"
#include "storage/schedule_file.h"

namespace marvend {

/// One item of a fixture: its identifier and its ten values.
struct FixtureItem {
    int id = 0;
    EventFields fields;
};

/// A schedule file's bytes in the current version, with the items in this order.
inline std::string ScheduleBytes(ScheduleKind kind, const std::vector<FixtureItem>& items,
                                 const std::string& password = {}) {
    MarvendEventList list;
    for (const auto& item : items) {
        auto event = std::make_unique<MarvendEvent>(item.fields);
        event->m_id = static_cast<std::int16_t>(item.id);
        list.AppendWithId(std::move(event));
    }
    std::string bytes;
    WriteSchedule(bytes, kind, list, password);
    return bytes;
}

/// The same bytes with another header (shorter than 255 bytes) in place of "2.2.0P"/"2.2.0G".
inline std::string WithHeader(const std::string& bytes, const std::string& header) {
    return std::string(1, static_cast<char>(header.size())) + header + bytes.substr(7);
}

/// The one-item private file of the format's worked example: BACKUP.BAT on weekdays at 08:30,
/// start and until both 1994-03-15 08:30 in the pinned zone (bytes 88 E2 85 2D). `start` and
/// `until` replace the four bytes of those times.
inline std::string WorkedExample(const std::string& header = "2.2.0P",
                                 const std::string& start = "\x88\xE2\x85\x2D",
                                 const std::string& until = "\x88\xE2\x85\x2D") {
    std::string bytes(1, static_cast<char>(header.size()));
    bytes += header;
    bytes += std::string("\xFF\xFF\x00\x00\x10\x00", 6) + "MarvendEventList";
    bytes += std::string("\x01\x00\xFF\xFF\x00\x00\x0C\x00", 8) + "MarvendEvent";
    bytes += std::string("\x00\x00", 2) + start;
    bytes += std::string("\x00\x00\x00", 3) + until;
    bytes += std::string("\x01\x00\x01\x00\x3E", 5);
    bytes +=
        "\x0A"
        "BACKUP.BAT";
    bytes += std::string("\x00", 1);
    return bytes;
}

/// An item's values with the start and until at local times of the pinned zone.
inline EventFields Fields(CalendarTime start, std::uint16_t repeatMode, std::uint16_t action,
                          std::string text, std::uint8_t weekdays = 0,
                          std::uint16_t repeatMinutes = 0, CalendarTime until = kInvalidTime) {
    EventFields fields;
    fields.start = start;
    fields.repeatEvery = repeatMinutes > 0 ? 1 : 0;
    fields.repeatMinutes = repeatMinutes;
    fields.until = until == kInvalidTime ? start : until;
    fields.repeatMode = repeatMode;
    fields.action = action;
    fields.weekdays = weekdays;
    fields.text = std::move(text);
    return fields;
}

}  // namespace marvend
