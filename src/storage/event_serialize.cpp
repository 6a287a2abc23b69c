// SPDX-License-Identifier: MIT
#include "storage/event_serialize.h"

#include <memory>

#include "storage/schedule_file.h"

namespace marvend {

namespace {
// Seconds from 1899-12-31 00:00 to 1970-01-01 00:00 (25568 days), taken off modulo 2^32.
constexpr TimeSpan kOldEpochShift = static_cast<TimeSpan>(0x7C543000);
// The item record's fields before its two strings.
constexpr std::size_t kFixedRecordBytes = 18;
}  // namespace

// The shift is 2^32 minus 2,209,075,200 (25568 days of 86400 seconds), so adding it modulo 2^32
// takes those seconds off: a stored 2,209,075,200 becomes 0, that is 1970-01-01 00:00.
CalendarTime ConvertOldStartTime(CalendarTime stored) {
    return AddSpan(stored, kOldEpochShift);
}

// Fields go out in the order and widths the reader decodes at fixed offsets, 2+4+1+2+4+1+1+2+1 =
// 18 bytes. A negative id goes out as its two's-complement word, so −1 becomes FF FF.
bool Serialize(ObjectWriter& writer, const MarvendEvent& item) {
    writer.WriteWord(static_cast<std::uint16_t>(item.m_id));
    writer.WriteTime(item.m_start);
    writer.WriteByte(static_cast<std::uint8_t>(item.m_repeatEvery));
    writer.WriteWord(item.m_repeatMinutes);
    writer.WriteTime(item.m_until);
    writer.WriteByte(static_cast<std::uint8_t>(item.m_repeatMode));
    writer.WriteByte(static_cast<std::uint8_t>(item.m_action));
    writer.WriteWord(item.m_showCommand);
    writer.WriteByte(item.m_weekdays);
    // Only the strings can fail; when the second one does, the first is already appended to the
    // writer's string.
    return writer.WriteString(item.m_text) && writer.WriteString(item.m_workingDir);
}

bool Serialize(ObjectReader& reader, MarvendEvent& item, bool convertOldStart) {
    // The 18 bytes of fixed fields are checked once and decoded in place.
    const unsigned char* p = reader.Take(kFixedRecordBytes);
    if (p == nullptr) {
        return false;
    }
    // Little-endian, as ObjectReader::ReadWord: the bytes 34 12 give 0x1234.
    auto word = [](const unsigned char* at) {
        return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    };
    auto time = [](const unsigned char* at) {
        return static_cast<CalendarTime>(std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) |
                                         (std::uint32_t{at[2]} << 16) |
                                         (std::uint32_t{at[3]} << 24));
    };
    // Offsets: m_id 0, m_start 2, m_repeatEvery 6, m_repeatMinutes 7, m_until 9, m_repeatMode 13,
    // m_action 14, m_showCommand 15, m_weekdays 17. The word goes back to a signed id, so FF FF
    // reads as −1.
    item.m_id = static_cast<std::int16_t>(word(p));
    item.m_start = time(p + 2);
    item.m_repeatEvery = p[6];
    item.m_repeatMinutes = word(p + 7);
    item.m_until = time(p + 9);
    item.m_repeatMode = p[13];
    item.m_action = p[14];
    item.m_showCommand = word(p + 15);
    item.m_weekdays = p[17];
    if (convertOldStart) {
        item.m_start = ConvertOldStartTime(item.m_start);
    }
    // If a string fails, the fixed fields stay decoded in `item`; the list reader then drops the
    // item.
    return reader.ReadString(item.m_text) && reader.ReadString(item.m_workingDir);
}

bool Serialize(ObjectWriter& writer, const MarvendEventList& list) {
    // Checked before anything is written, since the count must fit one word; a full object table
    // shows only inside the loop, after the count and earlier items are written.
    if (list.size() > 0xFFFF) {
        return false;
    }
    writer.WriteWord(static_cast<std::uint16_t>(list.size()));
    for (const auto& item : list) {
        if (!writer.BeginNewObject(StreamClass::Event) || !Serialize(writer, *item)) {
            return false;
        }
    }
    return true;
}

bool Serialize(ObjectReader& reader, MarvendEventList& list) {
    // Decided once for the whole list from the file's version.
    const bool convertOldStart = fileVersion() == kOldVersion;
    std::uint16_t count = 0;
    if (!reader.ReadWord(count)) {
        return false;
    }
    // Nothing is reserved from the count: each item is made only once its bytes have begun.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!reader.ReadNewObject(StreamClass::Event)) {
            return false;
        }
        // On failure this half-read item is freed when the function returns; the earlier items
        // stay in `list`.
        auto item = std::make_unique<MarvendEvent>();
        if (!Serialize(reader, *item, convertOldStart)) {
            return false;
        }
        list.AppendWithId(std::move(item));
    }
    return true;
}

}  // namespace marvend
