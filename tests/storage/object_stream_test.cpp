// SPDX-License-Identifier: MIT
#include "storage/object_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/hex_bytes.h"

namespace marvend {
namespace {

using testing_bytes::Hex;
using testing_bytes::ToHex;

// Lengths up to 254 take one prefix byte; from 255 on, the byte FF is followed by a little-endian
// 16-bit length, so 300 (0x012C) gives FF 2C 01, and 255 itself needs the long form FF FF 00.
TEST(ObjectStream, StringLengthPrefixes) {
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {0, "00"},         {1, "01"},         {254, "FE"},
        {255, "FF FF 00"}, {300, "FF 2C 01"}, {65535, "FF FF FF"},
    };
    for (const auto& [length, prefix] : cases) {
        const std::string text(length, 'a');
        std::string bytes;
        ObjectWriter writer(bytes);
        ASSERT_TRUE(writer.WriteString(text));
        // Dropping the last `length` bytes, which are the text, leaves only the prefix; comparing
        // hex strings makes a failure message readable.
        EXPECT_EQ(ToHex(bytes.substr(0, bytes.size() - length)), ToHex(Hex(prefix)))
            << length << " bytes";

        ObjectReader reader(bytes);
        std::string read;
        EXPECT_TRUE(reader.ReadString(read));
        EXPECT_EQ(read, text);
        // Nothing remaining shows the reader consumed exactly the prefix and the text.
        EXPECT_EQ(reader.remaining(), 0u);
    }
    std::string bytes;
    ObjectWriter writer(bytes);
    // 65536 does not fit the 16-bit length, so the write is refused and nothing is appended.
    EXPECT_FALSE(writer.WriteString(std::string(65536, 'a')));
    EXPECT_TRUE(bytes.empty());
}

TEST(ObjectStream, ScalarsAreLittleEndian) {
    std::string bytes;
    ObjectWriter writer(bytes);
    writer.WriteByte(0xAB);
    writer.WriteWord(0x1234);
    writer.WriteTime(-2);
    // -2 as a time is four bytes of two's complement, lowest byte first.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex("AB 34 12 FE FF FF FF")));

    ObjectReader reader(bytes);
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    CalendarTime time = 0;
    EXPECT_TRUE(reader.ReadByte(byte) && reader.ReadWord(word) && reader.ReadTime(time));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(time, -2);
}

TEST(ObjectStream, AFailureStopsEveryLaterRead) {
    // The length byte announces 5 bytes but only 4 follow, so ReadString runs past the end.
    const std::string bytes = Hex("05 41 42 01 02");
    ObjectReader reader(bytes);
    std::string text;
    EXPECT_FALSE(reader.ReadString(text));
    EXPECT_EQ(reader.error(), ReadError::EndOfData);
    std::uint8_t byte = 0;
    EXPECT_FALSE(reader.ReadByte(byte));  // bytes remain, but the read has ended
    EXPECT_EQ(reader.error(), ReadError::EndOfData);
}

// Every object of a class not yet written takes two entries, one for the class record and one for
// the object; an object of a known class takes one.
TEST(ObjectStream, WriterNumbersEntriesAndStopsWhenTheTableIsFull) {
    std::string bytes;
    ObjectWriter writer(bytes);
    ASSERT_TRUE(writer.BeginNewObject(StreamClass::EventList));  // entries 1 and 2
    ASSERT_TRUE(writer.BeginNewObject(StreamClass::Event));      // entries 3 and 4
    bytes.clear();
    ASSERT_TRUE(writer.BeginNewObject(StreamClass::Event));
    // Entry 5 goes to this object, and the bytes are the word 0x8003, which carries entry 3 (where
    // the Event class was recorded) with its top bit set.
    EXPECT_EQ(ToHex(bytes), ToHex(Hex("03 80")));
    // Entries 6 to 0x7FFD can still be given; 0x7FFE cannot.
    for (std::uint32_t entry = 6; entry < ObjectWriter::kFirstFullEntry; ++entry) {
        ASSERT_TRUE(writer.BeginNewObject(StreamClass::Event)) << entry;
    }
    bytes.clear();
    // The refused object leaves the output untouched.
    EXPECT_FALSE(writer.BeginNewObject(StreamClass::Event));
    EXPECT_TRUE(bytes.empty());
}

TEST(ObjectStream, ClassRecordsStopBeforeEntry0x7FFF) {
    // Each new-class tag adds a class record and an object; the class record that would take
    // entry 0x7FFF is refused.
    std::string bytes;
    // One record is the new-class tag FF FF, a word, and the 12-byte class name with its 16-bit
    // length; the loop repeats it 0x4000 times.
    const std::string record = Hex("FF FF 00 00 0C 00 \"MarvendEvent\"");
    for (int i = 0; i <= 0x7FFF / 2; ++i) {
        bytes += record;
    }
    ObjectReader reader(bytes);
    int objects = 0;
    while (reader.ReadNewObject(StreamClass::Event)) {
        ++objects;
    }
    EXPECT_EQ(reader.error(), ReadError::BadIndex);
    // Record k (from 0) takes entries 2k+1 and 2k+2; the last record, k = 0x3FFF, would put its
    // class at 0x7FFF, so 0x3FFF objects are read.
    EXPECT_EQ(objects, 0x7FFE / 2);
}

}  // namespace
}  // namespace marvend
