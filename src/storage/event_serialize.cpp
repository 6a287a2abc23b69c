#include "storage/event_serialize.h"

#include <memory>

#include "storage/schedule_file.h"

namespace marvend {

namespace {
// Seconds from 1899-12-31 00:00 to 1970-01-01 00:00 (25568 days), taken off modulo 2^32.
constexpr TimeSpan kOldEpochShift = static_cast<TimeSpan>(0x7C543000);
}  // namespace

CalendarTime ConvertOldStartTime(CalendarTime stored) {
    return AddSpan(stored, kOldEpochShift);
}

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
    return writer.WriteString(item.m_text) && writer.WriteString(item.m_workingDir);
}

bool Serialize(ObjectReader& reader, MarvendEvent& item, bool convertOldStart) {
    std::uint16_t id = 0;
    std::uint8_t repeatEvery = 0;
    std::uint8_t repeatMode = 0;
    std::uint8_t action = 0;
    reader.ReadWord(id);
    reader.ReadTime(item.m_start);
    reader.ReadByte(repeatEvery);
    reader.ReadWord(item.m_repeatMinutes);
    reader.ReadTime(item.m_until);
    reader.ReadByte(repeatMode);
    reader.ReadByte(action);
    reader.ReadWord(item.m_showCommand);
    reader.ReadByte(item.m_weekdays);
    reader.ReadString(item.m_text);
    reader.ReadString(item.m_workingDir);
    // A failed read leaves every later read failing, so one check at the end is enough.
    if (!reader.ok()) {
        return false;
    }
    item.m_id = static_cast<std::int16_t>(id);
    item.m_repeatEvery = repeatEvery;
    item.m_repeatMode = repeatMode;
    item.m_action = action;
    if (convertOldStart) {
        item.m_start = ConvertOldStartTime(item.m_start);
    }
    return true;
}

bool Serialize(ObjectWriter& writer, const MarvendEventList& list) {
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
        auto item = std::make_unique<MarvendEvent>();
        if (!Serialize(reader, *item, convertOldStart)) {
            return false;
        }
        list.AppendWithId(std::move(item));
    }
    return true;
}

}  // namespace marvend
