// SPDX-License-Identifier: MIT
#include "app/text_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace marvend {
namespace {

TEST(TextCut, RecognisesUtf8) {
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("plain"));
    EXPECT_TRUE(IsValidUtf8("caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"));
    EXPECT_FALSE(IsValidUtf8("caf\xE9"));           // Windows-1252
    EXPECT_FALSE(IsValidUtf8("\xC3"));              // cut short
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // past U+10FFFF
}

TEST(TextCut, CutsAtTheLimitWithoutSplittingACharacter) {
    EXPECT_EQ(CutText("abc", 5), "abc");
    EXPECT_EQ(CutText("abcdef", 3), "abc");
    EXPECT_EQ(CutText("ab\xE2\x82\xAC", 4), "ab");  // the euro sign would be split
    EXPECT_EQ(CutText("ab\xE2\x82\xAC"
                      "c",
                      5),
              "ab\xE2\x82\xAC");
    EXPECT_EQ(CutText("ab\xE9\xE9", 3), "ab\xE9");  // 8-bit text: at the byte
}

}  // namespace
}  // namespace marvend
