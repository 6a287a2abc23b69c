// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "storage/hex_bytes.h"
#include "storage/schedule_file.h"

namespace marvend {
namespace {

namespace fs = std::filesystem;
using testing_bytes::Hex;

// Each test gets a directory of its own, created fresh under the test framework's temporary
// directory and removed with everything in it afterwards, so the files one test writes never reach
// another.
class ScheduleFilePath : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "marvend-read-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX inside the string's own buffer, so after the call
        // the pattern holds the created directory's name; a null result stops SetUp here.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Put(const std::string& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        // Binary mode writes the bytes unchanged, and the temporary stream is flushed and closed
        // at the end of this statement, before the path is handed back for reading.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    fs::path dir_;
};

TEST_F(ScheduleFilePath, ReadsAndProbesFiles) {
    // The shared tail is the list's class record followed by an item count of 00 00, so both files
    // hold an empty list.
    const std::string list = " FF FF 00 00 10 00 \"MarvendEventList\" 00 00";
    const std::string privateFile = Put("P.MVD", Hex("06 \"2.2.0P\"" + list));
    // In a group file a length-prefixed password follows the header: 03 and then the three bytes
    // "abc".
    const std::string groupFile = Put("G.MVD", Hex("06 \"2.2.0G\" 03 \"abc\"" + list));
    // The length byte claims six header bytes but only three follow, so the header itself cannot
    // be read.
    const std::string cutHeader = Put("CUT.MVD", Hex("06 \"2.2\""));

    const ScheduleReadResult group = ReadScheduleFile(groupFile, ScheduleKind::GroupKind);
    ASSERT_TRUE(group.ok()) << group.message;
    EXPECT_EQ(group.file.password, "abc");
    // The header ends in P while a group file is asked for, so the kind check refuses it after the
    // header has been read.
    EXPECT_EQ(ReadScheduleFile(privateFile, ScheduleKind::GroupKind).status,
              ScheduleReadStatus::NotValid);
    EXPECT_EQ(ReadScheduleFile(cutHeader, ScheduleKind::PrivateKind).status,
              ScheduleReadStatus::HeaderUnreadable);

    EXPECT_EQ(ProbeScheduleKind(privateFile), ScheduleKind::PrivateKind);
    EXPECT_EQ(ProbeScheduleKind(groupFile), ScheduleKind::GroupKind);
    EXPECT_EQ(ProbeScheduleKind(cutHeader), ScheduleKind::UnknownKind);
    // A file that does not exist probes as UnknownKind rather than as an error of its own.
    EXPECT_EQ(ProbeScheduleKind((dir_ / "missing").string()), ScheduleKind::UnknownKind);
}

TEST_F(ScheduleFilePath, OnlyRegularFilesAreOpened) {
    const std::string fifo = (dir_ / "pipe.mvd").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A pipe without a writer would block an ordinary open, and a device never ends.
    for (const std::string& path :
         {(dir_ / "missing.mvd").string(), dir_.string(), fifo, std::string("/dev/zero")}) {
        // A missing file, a directory, a pipe and a character device must each fail at the open
        // step, before anything is read.
        const ScheduleReadResult read = ReadScheduleFile(path, ScheduleKind::PrivateKind);
        EXPECT_EQ(read.status, ScheduleReadStatus::CannotOpen) << path;
        // The message must contain the path that failed.
        EXPECT_NE(read.message.find(path), std::string::npos) << read.message;
        EXPECT_EQ(ProbeScheduleKind(path), ScheduleKind::UnknownKind) << path;
    }
}

}  // namespace
}  // namespace marvend
