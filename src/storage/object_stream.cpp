// SPDX-License-Identifier: MIT
#include "storage/object_stream.h"

#include <cstring>

namespace marvend {

namespace {

// The name and schema number that a class record carries in the file.
struct ClassInfo {
    std::string_view name;
    std::uint16_t schema;
};

// Indexed by the StreamClass value, so this order must stay that of the enum.
constexpr ClassInfo kClasses[] = {
    {"MarvendEventList", 0},  // StreamClass::EventList
    {"MarvendEvent", 0},      // StreamClass::Event
};

// Class names of 64 bytes or more are refused before they are read.
constexpr std::uint16_t kMaxClassNameLength = 63;
// A tag of 0xFFFF introduces a class record, a tag with the 0x8000 bit set names an earlier class
// entry by its low 15 bits, and any other tag names an object.
constexpr std::uint16_t kNewClassTag = 0xFFFF;
constexpr std::uint16_t kClassTagBit = 0x8000;

const ClassInfo& InfoOf(StreamClass cls) {
    return kClasses[static_cast<int>(cls)];
}

}  // namespace

// The final return covers values outside the enumerators, which the switch does not reach.
std::string_view DescribeReadError(ReadError error) {
    switch (error) {
        case ReadError::Ok:
            return "no error";
        case ReadError::EndOfData:
            return "the file ends in the middle of a value";
        case ReadError::BadIndex:
            return "an object reference names an entry that does not exist or is no class";
        case ReadError::NoNewObject:
            return "an object reference brings no new object where one is expected";
        case ReadError::BadClass:
            return "a class record names a class that does not belong there";
        case ReadError::BadSchema:
            return "a class record has an unknown schema number";
        case ReadError::CannotRead:
            return "the file cannot be read";
    }
    return "unknown error";
}

// ---- Writing ----

void ObjectWriter::WriteByte(std::uint8_t value) {
    out_.push_back(static_cast<char>(value));
}

// Low byte first: 0x1234 goes out as 34 12.
void ObjectWriter::WriteWord(std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out_.append(bytes, 2);
}

void ObjectWriter::WriteTime(CalendarTime value) {
    // The bits are kept modulo 2^32; ReadTime casts the same 32 bits back.
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits & 0xFF), static_cast<char>((bits >> 8) & 0xFF),
                           static_cast<char>((bits >> 16) & 0xFF), static_cast<char>(bits >> 24)};
    out_.append(bytes, 4);
}

bool ObjectWriter::WriteString(std::string_view text) {
    if (text.size() > kMaxStringLength) {
        return false;
    }
    // One byte holds lengths 0 to 254. 255 is the marker of the wide form, so lengths of 255 and
    // up are written as FF and a word: 300 becomes FF 2C 01.
    if (text.size() < 0xFF) {
        WriteByte(static_cast<std::uint8_t>(text.size()));
    } else {
        WriteByte(0xFF);
        WriteWord(static_cast<std::uint16_t>(text.size()));
    }
    out_.append(text);
    return true;
}

bool ObjectWriter::BeginNewObject(StreamClass cls) {
    std::uint16_t& classEntry = classEntry_[static_cast<int>(cls)];
    // A class's first object takes two entries, the class record and the object; later objects
    // take one.
    const std::uint32_t needed = classEntry == 0 ? 2 : 1;
    // The last entry taken must lie below kFirstFullEntry. With the list's class at 1, the list at
    // 2 and the item class at 3, items take entries 4 to 0x7FFD, which is 32762 items.
    if (nextEntry_ + needed - 1 >= kFirstFullEntry) {
        return false;
    }
    if (classEntry == 0) {
        const ClassInfo& info = InfoOf(cls);
        WriteWord(kNewClassTag);
        WriteWord(info.schema);
        WriteWord(static_cast<std::uint16_t>(info.name.size()));
        out_.append(info.name);
        // The class record takes the entry just before its first object's; later objects of the
        // class refer to it.
        classEntry = static_cast<std::uint16_t>(nextEntry_++);
    } else {
        // classEntry lies below 0x7FFE, so it fits the 15 bits under the tag bit.
        WriteWord(static_cast<std::uint16_t>(kClassTagBit | classEntry));
    }
    ++nextEntry_;  // the object itself
    return true;
}

// ---- Reading ----

void ObjectReader::Fail(ReadError error) {
    if (error_ == ReadError::Ok) {
        error_ = error;
    }
}

bool ObjectReader::ReadByte(std::uint8_t& value) {
    // Once the reader has failed, no read moves the position or writes its output, whatever bytes
    // remain.
    if (!ok() || remaining() < 1) {
        Fail(ReadError::EndOfData);
        return false;
    }
    value = static_cast<std::uint8_t>(bytes_[pos_++]);
    return true;
}

bool ObjectReader::ReadWord(std::uint16_t& value) {
    if (!ok() || remaining() < 2) {
        Fail(ReadError::EndOfData);
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    pos_ += 2;
    return true;
}

bool ObjectReader::ReadTime(CalendarTime& value) {
    if (!ok() || remaining() < 4) {
        Fail(ReadError::EndOfData);
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
    const std::uint32_t bits = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                               (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
    value = static_cast<CalendarTime>(bits);
    pos_ += 4;
    return true;
}

// Mirrors WriteString: one length byte, or FF and a little-endian word. `text` changes only when
// the whole body is present, and a length of 0 gives an empty text.
bool ObjectReader::ReadString(std::string& text) {
    const unsigned char* prefix = Take(1);
    if (prefix == nullptr) {
        return false;
    }
    std::size_t length = *prefix;
    if (length == 0xFF) {
        const unsigned char* wide = Take(2);
        if (wide == nullptr) {
            return false;
        }
        length = static_cast<std::size_t>(wide[0] | (wide[1] << 8));
    }
    // The length is checked against the bytes that are really there before anything is copied.
    const unsigned char* body = Take(length);
    if (body == nullptr) {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(body), length);
    return true;
}

bool ObjectReader::ReadClassRecord(Entry& cls) {
    std::uint16_t schema = 0;
    std::uint16_t length = 0;
    if (!ReadWord(schema) || !ReadWord(length)) {
        return false;
    }
    // A name longer than the rest of the data fails here as BadClass, before the name is sliced.
    if (length > kMaxClassNameLength || remaining() < length) {
        Fail(ReadError::BadClass);
        return false;
    }
    const std::string_view name = bytes_.substr(pos_, length);
    pos_ += length;
    int found = -1;
    // The class names differ, so at most one entry matches and the loop needs no break.
    for (int i = 0; i < static_cast<int>(std::size(kClasses)); ++i) {
        if (kClasses[i].name == name) {
            found = i;
        }
    }
    if (found < 0) {
        Fail(ReadError::BadClass);
        return false;
    }
    if (schema != kClasses[found].schema) {
        Fail(ReadError::BadSchema);
        return false;
    }
    // The record would take entry entries_.size(); refusing 0x7FFF and above keeps every class
    // entry within the 15 bits that a later tag can name.
    if (entries_.size() >= kFirstBadClassEntry) {
        Fail(ReadError::BadIndex);
        return false;
    }
    cls = found == static_cast<int>(StreamClass::EventList) ? Entry::EventListClass
                                                            : Entry::EventClass;
    entries_.push_back(cls);
    return true;
}

bool ObjectReader::ReadNewObject(StreamClass expected) {
    std::uint16_t tag = 0;
    if (!ReadWord(tag)) {
        return false;
    }
    Entry cls = Entry::None;
    if (tag == kNewClassTag) {
        if (!ReadClassRecord(cls)) {
            return false;
        }
    } else if ((tag & kClassTagBit) != 0) {
        // Entry 0 and object entries are no classes, and an index past the table names nothing
        // read yet.
        const std::size_t index = tag & ~kClassTagBit;
        if (index == 0 || index >= entries_.size() || entries_[index] == Entry::Object) {
            Fail(ReadError::BadIndex);
            return false;
        }
        cls = entries_[index];
    } else {
        // No object, or one already read: the schedule needs a new list holding new items.
        Fail(ReadError::NoNewObject);
        return false;
    }
    // A known class in the wrong place, such as an item where the list is expected or the reverse,
    // fails as BadClass.
    const Entry wanted =
        expected == StreamClass::EventList ? Entry::EventListClass : Entry::EventClass;
    if (cls != wanted) {
        Fail(ReadError::BadClass);
        return false;
    }
    // Each new object takes the next entry, which keeps the reader's numbering in step with
    // ObjectWriter's nextEntry_.
    entries_.push_back(Entry::Object);
    return true;
}

}  // namespace marvend
