// SPDX-License-Identifier: MIT
#include "storage/group_password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvend {
namespace {

// Hashing is slow on purpose, so the suite makes one stored form and checks many texts against it.
class GroupPassword : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        stored_ = new std::string(MakeStoredPassword("Secret-Group-Password-1234567890").value());
    }
    static void TearDownTestSuite() { delete stored_; }
    static const std::string& stored() { return *stored_; }

  private:
    static std::string* stored_;
};
std::string* GroupPassword::stored_ = nullptr;

TEST_F(GroupPassword, StoredFormIsASaltedArgon2idString) {
    EXPECT_TRUE(stored().starts_with("$argon2id$")) << stored();
    EXPECT_TRUE(IsPasswordHash(stored()));
    EXPECT_EQ(stored().find("Secret"), std::string::npos);
    // Short enough for the one-byte length prefix of the password field.
    EXPECT_LT(stored().size(), 255u);
    // A new salt each time: the same password never gives the same stored form twice.
    EXPECT_NE(MakeStoredPassword("Secret-Group-Password-1234567890").value(), stored());
}

TEST_F(GroupPassword, ChecksTheFirst24CharactersCaseSensitively) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Secret-Group-Password-1234567890", true},
        {"Secret-Group-Password-12", true},  // the 24 characters that were kept
        {"Secret-Group-Password-12 and more", true},
        {"Secret-Group-Password-1", false},
        {"secret-group-password-12", false},
        {"", false},
    };
    for (const auto& [typed, matches] : cases) {
        EXPECT_EQ(CheckPassword(typed, stored()), matches) << "'" << typed << "'";
    }
}

TEST(GroupPasswordForms, EmptyOrDamagedStoredFormsMatchNothing) {
    EXPECT_FALSE(CheckPassword("", ""));
    EXPECT_FALSE(CheckPassword("anything", ""));
    EXPECT_FALSE(CheckPassword("anything", "$argon2id$v=19$m=65536,t=2,p=1$broken"));
    EXPECT_FALSE(CheckPassword("anything", "$argon2id$" + std::string(300, 'x')));
}

TEST(GroupPasswordForms, OlderScrambledFormsStillWork) {
    const std::string scrambled = ScramblePassword("Teacher");
    EXPECT_EQ(scrambled.size(), 7u);
    EXPECT_NE(scrambled, "Teacher");
    EXPECT_FALSE(IsPasswordHash(scrambled));
    EXPECT_TRUE(CheckPassword("Teacher", scrambled));
    EXPECT_FALSE(CheckPassword("teacher", scrambled));
    EXPECT_FALSE(CheckPassword("Teache", scrambled));

    const std::string longScrambled = ScramblePassword(std::string(24, 'z'));
    EXPECT_TRUE(CheckPassword(std::string(30, 'z'), longScrambled));
}

TEST(GroupPasswordForms, ScrambleRaisesBytesBelowTheirBoundModulo256) {
    // Bytes 0x80 to 0xFF are negative as signed values, so they lie below every bound and wrap.
    const std::string text("\xFF\xFE\x7F\x00", 4);
    const std::string scrambled = ScramblePassword(text);
    ASSERT_EQ(scrambled.size(), text.size());
    EXPECT_EQ(scrambled[2], '\x7F');  // 127 is at or above every bound: unchanged
    for (std::size_t i : {0u, 1u, 3u}) {
        EXPECT_NE(scrambled[i], text[i]) << i;
    }
    EXPECT_EQ(ScramblePassword(""), "");
}

TEST(GroupPasswordForms, CutKeepsWholeCharacters) {
    EXPECT_EQ(CutPassword(std::string(30, 'a')), std::string(24, 'a'));
    EXPECT_EQ(CutPassword("short"), "short");
    // 24 two-byte characters are 48 bytes; a 25th is cut, never half of one.
    std::string umlauts;
    for (int i = 0; i < 25; ++i) {
        umlauts += "\xC3\xA4";
    }
    EXPECT_EQ(CutPassword(umlauts), umlauts.substr(0, 48));
}

}  // namespace
}  // namespace marvend
