// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/calendar_time.h"

namespace marvend {

/// Why reading a schedule stopped. Every value but Ok means the read failed as a whole; the
/// callers treat all of them as one error ("Error reading file"), the kinds only tell a person or
/// a validating tool what was wrong.
enum class ReadError : std::uint8_t {
    Ok,
    EndOfData,    ///< the data ended before a value, a string or a class name was complete
    BadIndex,     ///< a tag names a missing entry, or an entry that is not a class record
    NoNewObject,  ///< a tag that brings no new object where the list or an item is expected
    BadClass,     ///< an unknown class, a name of 64 bytes or more, or a class out of place
    BadSchema,    ///< a class record whose schema number is not 0
    CannotRead,   ///< the file itself could not be read
};

/// A short English description of a read error, for logs and tools.
std::string_view DescribeReadError(ReadError error);

/// The classes a schedule file can hold, as entries of the object table.
enum class StreamClass : std::uint8_t { EventList, Event };

/// Appends the framework's object-stream encoding to a byte string: little-endian scalars,
/// length-prefixed strings, and object references with the object table of one file.
class ObjectWriter {
  public:
    /// Entries from this number on cannot be given to a class record or an object.
    static constexpr std::uint32_t kFirstFullEntry = 0x7FFE;
    /// The longest string the encoding can hold.
    static constexpr std::size_t kMaxStringLength = 0xFFFF;

    /// Writes to the end of `out`, which the writer does not clear.
    explicit ObjectWriter(std::string& out) : out_(out) {}

    void WriteByte(std::uint8_t value);
    void WriteWord(std::uint16_t value);
    void WriteTime(CalendarTime value);
    /// False, and nothing written, when the text is longer than kMaxStringLength.
    bool WriteString(std::string_view text);

    /// Writes the reference that introduces a new object of this class: the tag 0xFFFF and the
    /// class record the first time the class occurs, the tag 0x8000 + its entry afterwards. The
    /// object takes the next entry. False, and nothing written, when the table is full.
    bool BeginNewObject(StreamClass cls);

  private:
    std::string& out_;
    std::uint32_t nextEntry_ = 1;
    std::uint16_t classEntry_[2] = {0, 0};
};

/// Reads the object-stream encoding from bytes that may be damaged or hostile. Every read checks
/// that its bytes are there before it allocates or copies; the first failure is remembered and
/// every later read fails with it.
class ObjectReader {
  public:
    /// Class records cannot take this entry or a higher one.
    static constexpr std::uint32_t kFirstBadClassEntry = 0x7FFF;

    /// Reads from `bytes`, which must outlive the reader.
    explicit ObjectReader(std::string_view bytes) : bytes_(bytes) {}

    bool ReadByte(std::uint8_t& value);
    bool ReadWord(std::uint16_t& value);
    bool ReadTime(CalendarTime& value);
    bool ReadString(std::string& text);
    /// The next `count` bytes, which the reader moves past; null (and EndOfData) when fewer
    /// remain. For records of fixed width read in one step.
    const unsigned char* Take(std::size_t count) {
        if (!ok() || remaining() < count) {
            Fail(ReadError::EndOfData);
            return nullptr;
        }
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data() + pos_);
        pos_ += count;
        return p;
    }

    /// Reads a reference that must introduce a new object, of the class `expected`. A tag that
    /// brings no new object, an unknown or damaged class record and a class other than `expected`
    /// fail. The object takes the next entry.
    bool ReadNewObject(StreamClass expected);

    /// Ends the read with this error unless it has already failed.
    void Fail(ReadError error);
    ReadError error() const { return error_; }
    bool ok() const { return error_ == ReadError::Ok; }
    /// Bytes not yet read.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::size_t position() const { return pos_; }

  private:
    enum class Entry : std::uint8_t { None, EventListClass, EventClass, Object };
    bool ReadClassRecord(Entry& cls);

    std::string_view bytes_;
    std::size_t pos_ = 0;
    ReadError error_ = ReadError::Ok;
    // What each entry of the object table holds; entry 0 stands for no object. One entry costs
    // the file at least two bytes, so the table stays in proportion to the file.
    std::vector<Entry> entries_{Entry::None};
};

}  // namespace marvend
