// SPDX-License-Identifier: MIT
#include "storage/schedule_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "storage/hex_bytes.h"

namespace marvend {
namespace {

using testing_bytes::Hex;
using testing_bytes::ToHex;

// A class record: FF FF marks a new class, 00 00 is schema 0, and 10 00 is the name's length in
// little-endian order, 16, the length of "MarvendEventList".
const std::string kListClass = "FF FF 00 00 10 00 \"MarvendEventList\"";
// The same form for the item class, whose 12-byte name gives the length 0C 00.
const std::string kItemClass = "FF FF 00 00 0C 00 \"MarvendEvent\"";
// The item record of the worked example: BACKUP.BAT at 08:30 on weekdays.
const std::string kBackupRecord =
    "00 00 88 E2 85 2D 00 00 00 88 E2 85 2D 01 00 01 00 3E "
    "0A \"BACKUP.BAT\" 00";
// The four start bytes of the record, 88 E2 85 2D, read little-endian as this value.
constexpr CalendarTime kBackupTime = 0x2D85E288;

std::unique_ptr<MarvendEvent> BackupItem() {
    auto item = std::make_unique<MarvendEvent>(kBackupTime, 0, 0, kBackupTime, 1, 0, kShowNormal,
                                               0x3E, "BACKUP.BAT", "");
    // The identifier is set after construction, and this record's first two bytes are 00 00.
    item->m_id = 0;
    return item;
}

// Writing is expected to succeed; the bytes are returned even when the expectation fails, so the
// test goes on and reports the comparisons as well.
std::string Written(ScheduleKind kind, const MarvendEventList& list, std::string_view password) {
    std::string bytes;
    EXPECT_TRUE(WriteSchedule(bytes, kind, list, password).ok());
    return bytes;
}

TEST(ScheduleFile, EmptyPrivateFileIs31Bytes) {
    MarvendEventList list;
    const std::string bytes = Written(ScheduleKind::PrivateKind, list, "");
    EXPECT_EQ(ToHex(bytes), ToHex(Hex("06 \"2.2.0P\" " + kListClass + " 00 00")));
    // 31 = 1 length byte + 6 header bytes + 22 for the class record (2 tag, 2 schema, 2 length, 16
    // name) + 2 for the item count.
    EXPECT_EQ(bytes.size(), 31u);

    const ScheduleReadResult read = ReadScheduleBytes(bytes, ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.file.header, "2.2.0P");
    EXPECT_TRUE(read.file.list.empty());
    EXPECT_EQ(fileVersion(), "2.2.0");
}

TEST(ScheduleFile, OneItemFileIs79BytesAndReadsBack) {
    MarvendEventList list;
    list.AppendWithId(BackupItem());
    const std::string bytes = Written(ScheduleKind::PrivateKind, list, "");
    EXPECT_EQ(ToHex(bytes), ToHex(Hex("06 \"2.2.0P\" " + kListClass + " 01 00 " + kItemClass + " " +
                                      kBackupRecord)));
    // 79 = 31 for the empty file, + 18 for the item class record (2 + 2 + 2 + 12), + 30 for the
    // record (18 fixed bytes, then 0A and 10 text bytes, then 00 for the empty directory).
    EXPECT_EQ(bytes.size(), 79u);

    const ScheduleReadResult read = ReadScheduleBytes(bytes, ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.file.list.size(), 1u);
    EXPECT_EQ(read.file.list.at(0).m_id, 0);
    EXPECT_EQ(read.file.list.at(0).GetFields(), BackupItem()->GetFields());
}

TEST(ScheduleFile, LaterItemsUseTheClassTag) {
    MarvendEventList list;
    for (int i = 0; i < 3; ++i) {
        list.AppendWithId(BackupItem());
    }
    const std::string bytes = Written(ScheduleKind::PrivateKind, list, "");
    // 03 80 refers back to entry 3 in place of repeating the class record. Entries are numbered
    // from 1 in the order they first appear: the list class, the list, the item class, then the
    // first item.
    const std::string later = Hex("03 80 " + kBackupRecord);
    // Each later item costs 2 tag bytes plus the 30-byte record, so three items take 79 + 2 × 32 =
    // 143 bytes.
    EXPECT_EQ(bytes.size(), 79u + 2 * later.size());
    EXPECT_EQ(ToHex(bytes.substr(79, later.size())), ToHex(later));
    EXPECT_EQ(ToHex(bytes.substr(79 + later.size())), ToHex(later));
}

TEST(ScheduleFile, GroupFileCarriesThePasswordAfterTheHeader) {
    MarvendEventList list;
    list.AppendWithId(BackupItem());
    const std::string privateBytes = Written(ScheduleKind::PrivateKind, list, "");

    std::string expected = privateBytes;
    // Offset 6 holds the header's last character, after the length byte at 0 and "2.2.0P" at 1 to
    // 6.
    expected[6] = 'G';
    // An empty password is written as a single zero length byte right after the header.
    expected.insert(7, Hex("00"));
    EXPECT_EQ(ToHex(Written(ScheduleKind::GroupKind, list, "")), ToHex(expected));

    const std::string stored = "$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA";
    const std::string withPassword = Written(ScheduleKind::GroupKind, list, stored);
    expected = privateBytes;
    expected[6] = 'G';
    // The 44-byte password is stored exactly as given after one length byte; the writer does not
    // transform it.
    expected.insert(7, static_cast<char>(stored.size()) + stored);
    EXPECT_EQ(ToHex(withPassword), ToHex(expected));

    const ScheduleReadResult read = ReadScheduleBytes(withPassword, ScheduleKind::GroupKind);
    ASSERT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(read.file.password, stored);
    EXPECT_EQ(read.file.list.size(), 1u);
}

TEST(ScheduleFile, FieldsSurviveAWriteAndARead) {
    MarvendEventList list;
    // Every field at an unusual value: 16-bit values whose high byte the file drops, a negative
    // identifier, the same identifier twice, texts of the long string form, a reboot item's text.
    auto first =
        std::make_unique<MarvendEvent>(-5, 0x0101, 65535, 0x7FFFFFFF, 0x0102, 0x0203, 0xFFFF, 0xFF,
                                       std::string(300, 'x'), std::string(255, 'd'));
    // The second item reuses this identifier, so a read-back must keep duplicates apart only by
    // their position.
    first->m_id = -2;
    auto second = std::make_unique<MarvendEvent>(1, 0, 7, 2, 2, 3, kShowHidden, 0, "shutdown", "");
    second->m_id = -2;
    list.AppendWithId(std::move(first));
    list.AppendWithId(std::move(second));

    const ScheduleReadResult read =
        ReadScheduleBytes(Written(ScheduleKind::PrivateKind, list, ""), ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    ASSERT_EQ(read.file.list.size(), 2u);
    // 0x0101, 0x0102 and 0x0203 come back as 1, 2 and 3, because only their low byte is stored,
    // while 65535 and 0xFFFF survive whole.
    EventFields expected{
        -5, 1, 65535, 0x7FFFFFFF, 2, 3, 0xFFFF, 0xFF, std::string(300, 'x'), std::string(255, 'd')};
    EXPECT_EQ(read.file.list.at(0).GetFields(), expected);
    EXPECT_EQ(read.file.list.at(0).m_id, -2);
    EXPECT_EQ(read.file.list.at(1).GetFields(), list.at(1).GetFields());
    // With a duplicated identifier, the lookup returns the first item in the list.
    EXPECT_EQ(read.file.list.FindItem(-2), &read.file.list.at(0));
}

TEST(ScheduleFile, HeaderOutcomes) {
    struct Case {
        std::string header;
        ScheduleKind expected;
        HeaderCheck open;
        HeaderCheck refresh;
    };
    const auto P = ScheduleKind::PrivateKind;
    const auto G = ScheduleKind::GroupKind;
    const auto ok = HeaderCheck::Accepted;
    const auto bad = HeaderCheck::NotValid;
    const auto newer = HeaderCheck::TooNew;
    // Across the rows, the refresh check differs from the open check only in turning TooNew into
    // Accepted; every other outcome is the same for both.
    const std::vector<Case> cases = {
        {"2.2.0P", P, ok, ok},
        {"2.2.0p", P, bad, bad},
        {"2.2.0G", P, bad, bad},
        {"2.0.0p", P, ok, ok},
        {"2.0.0P", P, bad, bad},
        {"2.1.0P", P, ok, ok},
        {"2.1.0G", P, ok, ok},
        {"2.1.0", P, ok, ok},
        {"1.0.0G", P, ok, ok},
        {"2.2.0 P", P, ok, ok},
        {"2.3.0P", P, newer, ok},
        {"3.0.0P", P, newer, ok},
        {"", P, ok, ok},
        {"P", P, newer, ok},
        {"2.2.0", P, bad, bad},
        {"2.2.0G", G, ok, ok},
        {"2.2.0P", G, bad, bad},
        {"2.0.0g", G, ok, ok},
        {"2.0.0G", G, bad, bad},
        {"2.3.0G", G, newer, ok},
        {"2.2", G, ok, ok},
        {"2.2.0\xE9", G, bad, bad},
        {"\xFF.0.0G", G, newer, ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckHeader(c.header, c.expected), c.open) << "header '" << c.header << "'";
        EXPECT_EQ(CheckHeaderForRefresh(c.header, c.expected), c.refresh)
            << "header '" << c.header << "'";
    }
}

TEST(ScheduleFile, KindFromHeader) {
    const std::vector<std::pair<std::string, ScheduleKind>> cases = {
        {"2.2.0P", ScheduleKind::PrivateKind}, {"2.0.0p", ScheduleKind::PrivateKind},
        {"2.2.0G", ScheduleKind::GroupKind},   {"9.9.9g", ScheduleKind::GroupKind},
        {"2.2.0X", ScheduleKind::UnknownKind}, {"", ScheduleKind::UnknownKind},
        {"G", ScheduleKind::GroupKind},        {"2.2.0P ", ScheduleKind::UnknownKind},
    };
    // The kind comes from the last character in either case: "G" alone is a group header, while a
    // trailing space or an empty header gives UnknownKind.
    for (const auto& [header, kind] : cases) {
        EXPECT_EQ(ScheduleKindOf(header), kind) << "header '" << header << "'";
    }
}

TEST(ScheduleFile, OldVersionConvertsStartTimesOnly) {
    // This record stores the start time as the bytes 88 B2 31 B1 and the until time as the same
    // value.
    const std::string record = "00 00 88 B2 31 B1 01 05 00 88 B2 31 B1 01 00 01 00 3E 00 00";
    const std::string old =
        Hex("06 \"2.0.0p\" " + kListClass + " 01 00 " + kItemClass + " " + record);
    const ScheduleReadResult read = ReadScheduleBytes(old, ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    // The version of the file last read is kept where fileVersion() can see it, so reading this
    // file changes what it reports.
    EXPECT_EQ(fileVersion(), "2.0.0");
    EXPECT_EQ(read.file.list.at(0).m_start, kBackupTime);
    // Only the start time is converted for a 2.0.0 file, while the until time keeps its stored
    // value.
    EXPECT_EQ(static_cast<std::uint32_t>(read.file.list.at(0).m_until), 0xB131B288u);

    // The same bytes under the current version stay as stored, and a save writes the current
    // form, so a converted file keeps its converted times.
    std::string current = old;
    // The header bytes sit at offsets 1 to 6, so this swaps only the version text and leaves the
    // length byte and every record untouched.
    current.replace(1, 6, "2.2.0P");
    const ScheduleReadResult kept = ReadScheduleBytes(current, ScheduleKind::PrivateKind);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(static_cast<std::uint32_t>(kept.file.list.at(0).m_start), 0xB131B288u);

    const ScheduleReadResult again = ReadScheduleBytes(
        Written(ScheduleKind::PrivateKind, read.file.list, ""), ScheduleKind::PrivateKind);
    // The converted list is written under the current version, so reading it back leaves the start
    // time as it was converted.
    EXPECT_EQ(again.file.list.at(0).m_start, kBackupTime);
}

TEST(ScheduleFile, RefreshSetsTheVersionBeforeItsCheck) {
    const std::string newer = Hex("06 \"2.3.0G\" 00 " + kListClass + " 00 00");
    // Opened normally, a newer version is refused.
    EXPECT_EQ(ReadScheduleBytes(newer, ScheduleKind::GroupKind).status, ScheduleReadStatus::TooNew);
    const ScheduleReadResult refreshed =
        ReadScheduleBytes(newer, ScheduleKind::GroupKind, HeaderRule::Refresh);
    EXPECT_TRUE(refreshed.ok()) << refreshed.message;
    // A refresh accepts the newer file and records its version.
    EXPECT_EQ(fileVersion(), "2.3.0");

    const ScheduleReadResult wrongKind =
        ReadScheduleBytes(Hex("06 \"2.0.0p\" " + kListClass + " 00 00"), ScheduleKind::GroupKind,
                          HeaderRule::Refresh);
    EXPECT_EQ(wrongKind.status, ScheduleReadStatus::NotValid);
    EXPECT_EQ(wrongKind.message, "Not a valid group file");
    // The version is already recorded when the kind check fails, so it reads 2.0.0 even though the
    // read was refused.
    EXPECT_EQ(fileVersion(), "2.0.0");
}

// A two-item private file with the parts the damage cases replace.
std::string TwoItemFile(const std::string& listRef, const std::string& firstRef,
                        const std::string& secondRef, const std::string& count = "02 00") {
    // The list reference, the item count and the tags before each record are parameters; the
    // records themselves are always the backup record.
    return Hex("06 \"2.2.0P\" " + listRef + " " + count + " " + firstRef + " " + kBackupRecord +
               " " + secondRef + " " + kBackupRecord);
}

TEST(ScheduleFile, DamagedFilesAreRefusedAsAWhole) {
    struct Case {
        const char* what;
        std::string bytes;
        ReadError error;
    };
    // The valid baseline: the second item uses the class tag 03 80, and each case below damages
    // one of the parameters.
    const std::string good = TwoItemFile(kListClass, kItemClass, "03 80");
    const std::vector<Case> cases = {
        {"cut in the middle of the second item", good.substr(0, good.size() - 5),
         ReadError::EndOfData},
        {"cut inside the item class name", good.substr(0, 40), ReadError::BadClass},
        {"list class name differs in case",
         TwoItemFile("FF FF 00 00 10 00 \"MarvendEventlist\"", kItemClass, "03 80"),
         ReadError::BadClass},
        {"list class with schema 1",
         TwoItemFile("FF FF 01 00 10 00 \"MarvendEventList\"", kItemClass, "03 80"),
         ReadError::BadSchema},
        {"item class with schema 1",
         TwoItemFile(kListClass, "FF FF 01 00 0C 00 \"MarvendEvent\"", "03 80"),
         ReadError::BadSchema},
        {"class name of 64 bytes",
         TwoItemFile("FF FF 00 00 40 00 \"" + std::string(64, 'M') + "\"", kItemClass, "03 80"),
         ReadError::BadClass},
        {"an item where the list belongs", TwoItemFile(kItemClass, kItemClass, "03 80"),
         ReadError::BadClass},
        {"a list among the items", TwoItemFile(kListClass, kItemClass, "01 80"),
         ReadError::BadClass},
        {"no object where the list belongs", TwoItemFile("00 00", kItemClass, "03 80"),
         ReadError::NoNewObject},
        {"an item read before, again", TwoItemFile(kListClass, kItemClass, "04 00"),
         ReadError::NoNewObject},
        {"a big-object tag", TwoItemFile(kListClass, kItemClass, "FF 7F"), ReadError::NoNewObject},
        {"a class tag that names an object", TwoItemFile(kListClass, kItemClass, "02 80"),
         ReadError::BadIndex},
        {"a class tag that names no entry yet", TwoItemFile(kListClass, kItemClass, "05 80"),
         ReadError::BadIndex},
        {"a class tag for entry 0", TwoItemFile(kListClass, kItemClass, "00 80"),
         ReadError::BadIndex},
        {"more items counted than written", TwoItemFile(kListClass, kItemClass, "03 80", "03 00"),
         ReadError::EndOfData},
    };
    for (const Case& c : cases) {
        const ScheduleReadResult read = ReadScheduleBytes(c.bytes, ScheduleKind::PrivateKind);
        // Every damaged file fails as a whole: no partly read list is handed back, only the
        // specific ReadError.
        EXPECT_EQ(read.status, ScheduleReadStatus::ListUnreadable) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what << ": " << read.message;
        EXPECT_TRUE(read.file.list.empty()) << c.what;
    }
}

TEST(ScheduleFile, EveryCutOfAValidFileIsRefused) {
    MarvendEventList list;
    list.AppendWithId(BackupItem());
    list.AppendWithId(BackupItem());
    // A group file with a password, so cuts land in the header, the password, the class records
    // and both items.
    const std::string bytes = Written(ScheduleKind::GroupKind, list, "secret");
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const ScheduleReadResult read =
            ReadScheduleBytes(bytes.substr(0, length), ScheduleKind::GroupKind);
        EXPECT_FALSE(read.ok()) << "cut at " << length;
        EXPECT_TRUE(read.file.password.empty() && read.file.list.empty()) << "cut at " << length;
        // Up to the header's end, nothing but the header was looked at.
        EXPECT_EQ(read.status, length < 7 ? ScheduleReadStatus::HeaderUnreadable
                                          : ScheduleReadStatus::ListUnreadable)
            << "cut at " << length;
    }
}

TEST(ScheduleFile, BytesAfterTheLastItemAreIgnored) {
    MarvendEventList list;
    list.AppendWithId(BackupItem());
    // Four extra bytes follow the one counted item.
    const std::string bytes = Written(ScheduleKind::PrivateKind, list, "") + Hex("FF FF 12 34");
    const ScheduleReadResult read = ReadScheduleBytes(bytes, ScheduleKind::PrivateKind);
    ASSERT_TRUE(read.ok()) << read.message;
    // Reading stops once the counted items are read, so the trailing bytes are never looked at.
    EXPECT_EQ(read.file.list.size(), 1u);
}

TEST(ScheduleFile, HostileCountsAndLengthsNeedTheirBytes) {
    // A header claiming 65535 bytes, and a list claiming 65535 items with long texts, in a few
    // bytes: both fail at once at the end of the data.
    EXPECT_EQ(ReadScheduleBytes(Hex("FF FF FF 41 42"), ScheduleKind::PrivateKind).status,
              ScheduleReadStatus::HeaderUnreadable);
    // A count of FF FF followed by one item whose text length is again FF plus FF FF; the reader
    // must run out of data here rather than reserve room for what is claimed.
    const std::string many = Hex("06 \"2.2.0P\" " + kListClass + " FF FF " + kItemClass +
                                 " 00 00 88 E2 85 2D 00 00 00 88 E2 85 2D 01 00 01 00 3E FF FF FF");
    const ScheduleReadResult read = ReadScheduleBytes(many, ScheduleKind::PrivateKind);
    EXPECT_EQ(read.error, ReadError::EndOfData);
}

TEST(ScheduleFile, WritingRefusesWhatTheFormatCannotHold) {
    MarvendEventList list;
    // 32762 items still fit in the format, and one more is refused.
    for (int i = 0; i < 32762; ++i) {
        list.AppendWithId(std::make_unique<MarvendEvent>());
    }
    std::string bytes = "kept";
    // The writer appends after the existing contents, which is why the read below skips the four
    // bytes of "kept".
    ASSERT_TRUE(WriteSchedule(bytes, ScheduleKind::PrivateKind, list).ok());
    const ScheduleReadResult read =
        ReadScheduleBytes(std::string_view(bytes).substr(4), ScheduleKind::PrivateKind);
    EXPECT_EQ(read.file.list.size(), 32762u);

    list.AppendWithId(std::make_unique<MarvendEvent>());
    bytes = "kept";
    const WriteResult tooMany = WriteSchedule(bytes, ScheduleKind::PrivateKind, list);
    EXPECT_EQ(tooMany.error, WriteError::TooManyItems);
    // A refused write leaves the target string exactly as it was.
    EXPECT_EQ(bytes, "kept");

    MarvendEventList longText;
    longText.AppendWithId(
        std::make_unique<MarvendEvent>(0, 0, 0, 0, 0, 0, 1, 0, std::string(65536, 'a'), ""));
    EXPECT_EQ(WriteSchedule(bytes, ScheduleKind::PrivateKind, longText).error,
              WriteError::TextTooLong);
    // A password is held to the same limit, even with an empty list.
    EXPECT_EQ(WriteSchedule(bytes, ScheduleKind::GroupKind, {}, std::string(70000, 'p')).error,
              WriteError::TextTooLong);
    EXPECT_EQ(bytes, "kept");
}

}  // namespace
}  // namespace marvend
