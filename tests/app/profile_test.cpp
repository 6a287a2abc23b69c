// SPDX-License-Identifier: MIT
#include "app/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace marvend {
namespace {

// Binary mode writes each "\r\n" to the file unchanged, so the CRLF text reaches LoadProfile
// exactly as given.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST(Profile, FindsTheFirstKeyOfTheFirstSectionWithoutRegardToCase) {
    const Profile profile(
        "Stray=before any section\r\n"
        "[options]\r\n"
        "; PrintLog=YES is only a comment\r\n"
        "  printlog  =  NO  \r\n"
        "PrintLog=YES\r\n"
        "no equals sign here\r\n"
        "Empty=\r\n"
        "[Other]\r\n"
        "Face=Arial\r\n"
        "[OPTIONS]\r\n"
        "HideIcon=YES\r\n");
    // Section and key names match without regard to case, and spaces around both key and value are
    // trimmed. So "  printlog  =  NO  " answers first, ahead of the later PrintLog=YES, and the
    // ";" line is skipped as a comment.
    EXPECT_EQ(profile.Find("Options", "PrintLog"), "NO");
    // A key that has nothing after "=" gives an empty string, which is not the same result as
    // std::nullopt for an absent key.
    EXPECT_EQ(profile.Find("Options", "Empty"), "");
    // Face lies under [Other], so the search of [options] stops at the next section header.
    EXPECT_EQ(profile.Find("Options", "Face"), std::nullopt);
    EXPECT_EQ(profile.Find("Options", "HideIcon"), std::nullopt);  // second [Options] not searched
    // Stray comes before every header and so belongs to no section.
    EXPECT_EQ(profile.Find("Options", "Stray"), std::nullopt);
    EXPECT_EQ(profile.Find("Font", "Face"), std::nullopt);
    // A lower-case section name and an upper-case key still reach Face in [Other].
    EXPECT_EQ(profile.Find("other", "FACE"), "Arial");
}

TEST(Profile, ReadStringCutsToItsBufferAndFallsBackToTheDefault) {
    const Profile profile("[Font]\nFace=" + std::string(40, 'F') + "\n");
    // The size counts a terminator, so 32 keeps 31 of the 40 stored characters.
    EXPECT_EQ(profile.ReadString("Font", "Face", "x", 32), std::string(31, 'F'));
    EXPECT_EQ(profile.ReadString("Font", "Missing", "MS Sans Serif", 32), "MS Sans Serif");
    // The default is cut to the same size: 5 keeps "ABCD" of "ABCDEFG".
    EXPECT_EQ(profile.ReadString("Font", "Missing", "ABCDEFG", 5), "ABCD");
}

TEST(Profile, IntegersTakeAnOptionalMinusAndTheDigitsThatFollow) {
    struct Case {
        const char* text;
        // The value ParseProfileInt must give. Parsing stops at the first non-digit, so "12abc"
        // gives 12. A leading "+" or a doubled minus gives 0, and digit runs too long for 32 bits
        // saturate at the int32 limits.
        std::int32_t value;
    } cases[] = {
        {"15", 15},
        {"-11", -11},
        {"0", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 12},
        {"+5", 0},
        {"--3", 0},
        {"-", 0},
        {"007", 7},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseProfileInt(c.text), c.value) << c.text;
    }
    const Profile profile("[Settings]\nTimeUpdateInterval= 42 \n");
    // The spaces around " 42 " are trimmed before parsing.
    EXPECT_EQ(profile.ReadInt("Settings", "TimeUpdateInterval", 5), 42);
    EXPECT_EQ(profile.ReadInt("Settings", "GroupRefreshRate", 15), 15);
}

TEST(Profile, SetChangesOnlyTheValueAndKeepsEveryOtherLine) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        // An existing key keeps its spelling and indentation; line breaks stay CRLF.
        {"; mine\r\n[Options]\r\n  printlog = YES\r\nJunk line\r\n",
         "; mine\r\n[Options]\r\n  printlog =NO\r\nJunk line\r\n"},
        // A new key goes after the section's last key, before what follows it.
        {"[Options]\nHideIcon=NO\n\n; about fonts\n[Font]\nFace=Arial\n",
         "[Options]\nHideIcon=NO\nPrintLog=NO\n\n; about fonts\n[Font]\nFace=Arial\n"},
        {"[Options]", "[Options]\nPrintLog=NO\n"},
        {"[Options]\nX=1", "[Options]\nX=1\nPrintLog=NO\n"},
        // A missing section is added at the end.
        {"", "[Options]\nPrintLog=NO\n"},
        {"[Font]\r\nFace=Arial", "[Font]\r\nFace=Arial\r\n\r\n[Options]\r\nPrintLog=NO\r\n"},
        {"\x01\x02garbage\n", "\x01\x02garbage\n\n[Options]\nPrintLog=NO\n"},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh Profile, so no edit carries over from one row to the next.
        Profile profile(c.before);
        // On an existing line only the value changes: the key's spelling, its indentation and the
        // space before "=" stay, while the spaces after "=" go. New lines copy the file's line
        // breaks (CRLF in rows one and six). A text without a final break gets one, and an
        // appended section follows a blank line unless the text was empty.
        profile.Set("Options", "PrintLog", "NO");
        EXPECT_EQ(profile.text(), c.after) << c.before;
        // The edited text must parse back to the value just set.
        EXPECT_EQ(profile.Find("Options", "PrintLog"), "NO");
    }
}

TEST(ProfileFile, MissingEmptyAndUnreadableFilesLoadAsNoKeys) {
    TempDir dir;
    // A missing file counts as Missing, not as an error, and so does a path through missing
    // directories.
    EXPECT_EQ(LoadProfile(dir / "MARVEND.INI").outcome, ProfileLoad::Missing);
    EXPECT_EQ(LoadProfile(dir / "no/such/dir/MARVEND.INI").outcome, ProfileLoad::Missing);
    WriteText(dir / "EMPTY.INI", "");
    // A file that exists but is empty is Read and holds no keys.
    EXPECT_EQ(LoadProfile(dir / "EMPTY.INI").outcome, ProfileLoad::Read);
    std::filesystem::create_directory(dir / "DIR.INI");
    const LoadedProfile directory = LoadProfile(dir / "DIR.INI");
    EXPECT_EQ(directory.outcome, ProfileLoad::Unreadable);
    // The message names the path so the user can find the bad entry.
    EXPECT_NE(directory.message.find("DIR.INI"), std::string::npos);
    // On failure the profile is left empty, so every lookup falls back to its default.
    EXPECT_EQ(directory.profile.text(), "");
    // A pipe in its place would block a plain read for ever.
    ASSERT_EQ(mkfifo((dir / "PIPE.INI").c_str(), 0600), 0);
    // A FIFO at the path must come back as Unreadable; if LoadProfile blocked reading it, this
    // call would never return.
    EXPECT_EQ(LoadProfile(dir / "PIPE.INI").outcome, ProfileLoad::Unreadable);
}

TEST(ProfileFile, WritingKeepsTheRestOfTheFileAndCreatesTheDirectory) {
    TempDir dir;
    const std::string path = dir / "MARVEND.INI";
    WriteText(path, "; my settings\n[Options]\nPrintLog=NO\nMyOwnKey=42\n[Extra]\nA=b\n");
    // Both entries are applied in one call. PrintLog is replaced in place, and [Font], absent
    // before, is appended after a blank line.
    ASSERT_TRUE(
        WriteProfileEntries(path, {{"Options", "PrintLog", "YES"}, {"Font", "Face", "Arial"}}).ok);
    EXPECT_EQ(TempDir::ReadFile(path),
              "; my settings\n[Options]\nPrintLog=YES\nMyOwnKey=42\n[Extra]\nA=b\n\n[Font]\n"
              "Face=Arial\n");

    const std::string nested = dir / "config/marvend/MARVEND.INI";
    // The parent directories config/marvend are created, and the new file holds only the written
    // section.
    ASSERT_TRUE(WriteProfileEntries(nested, {{"Options", "HideIcon", "YES"}}).ok);
    EXPECT_EQ(TempDir::ReadFile(nested), "[Options]\nHideIcon=YES\n");
}

TEST(ProfileFile, WritingFollowsASymbolicLink) {
    TempDir dir;
    WriteText(dir / "real.ini", "[Options]\nX=1\n");
    std::filesystem::create_symlink(dir / "real.ini", dir / "MARVEND.INI");
    // The write goes through the link to its target.
    ASSERT_TRUE(WriteProfileEntries(dir / "MARVEND.INI", {{"Options", "X", "2"}}).ok);
    // The link itself must remain and not be replaced by a plain file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "MARVEND.INI"));
    EXPECT_EQ(TempDir::ReadFile(dir / "real.ini"), "[Options]\nX=2\n");
}

TEST(ProfileFile, RefusedWritesLeaveTheFileAsItWas) {
    TempDir dir;
    const std::string path = dir / "MARVEND.INI";
    WriteText(path, "[Options]\nPrivateFile=/home/a.mvd\n");

    // A line break would smuggle keys of its own into the file.
    const WriteStatus injected =
        WriteProfileEntries(path, {{"Options", "PrivateFile", "/tmp/x\n[Options]\nHideIcon=YES"}});
    // The value carries "\n[Options]\n", which written as is would add a HideIcon key of its own,
    // so the whole write is refused.
    EXPECT_FALSE(injected.ok);
    EXPECT_NE(injected.message.find("line break"), std::string::npos);

    // A failing disk: the old file survives whole.
    struct FullDisk : SaveFileSystem {
        // Every write reports ENOSPC, as a full disk does; passing this SaveFileSystem to
        // WriteProfileEntries sends its writes here.
        ssize_t Write(int, const void*, std::size_t) override {
            errno = ENOSPC;
            return -1;
        }
    } fullDisk;
    const WriteStatus full =
        WriteProfileEntries(path, {{"Options", "PrivateFile", "/b"}}, fullDisk);
    EXPECT_FALSE(full.ok);
    EXPECT_FALSE(full.message.empty());
    // The file must still hold exactly the bytes written at the start.
    EXPECT_EQ(TempDir::ReadFile(path), "[Options]\nPrivateFile=/home/a.mvd\n");
    // Only MARVEND.INI may remain, so any scratch file made during the failed save must have been
    // removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);  // no temporary file left behind

    // A file that exists but cannot be read is not replaced by one holding only the new key.
    std::filesystem::create_directory(dir / "DIR.INI");
    // The directory can't be read as a profile, so the write is refused instead of making a file
    // that holds only X=1.
    EXPECT_FALSE(WriteProfileEntries(dir / "DIR.INI", {{"Options", "X", "1"}}).ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "DIR.INI"));
}

}  // namespace
}  // namespace marvend
