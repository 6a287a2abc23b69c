// SPDX-License-Identifier: MIT
#include "engine/launcher.h"

#include <gtest/gtest.h>

namespace marvend {
namespace {

// The program ends at the first space and the parameters keep that space and all after it; a
// leading quote instead takes the program up to the closing quote, or to the end when none closes
// it, without the quotes.
TEST(SplitCommandTextTest, CutsAtTheFirstSpaceAndKeepsIt) {
    struct Case {
        std::string text;
        CommandParts parts;
    };
    const Case cases[] = {
        {"clock.exe", {"clock.exe", ""}},
        {"notepad c:\\autoexec.bat", {"notepad", " c:\\autoexec.bat"}},
        {"write.exe  letter.wri", {"write.exe", "  letter.wri"}},
        {" leading", {"", " leading"}},
        {"", {"", ""}},
        {"trailing ", {"trailing", " "}},
        // A quoted program may hold spaces; the parameters are what follows the closing quote.
        {"\"/opt/My Tools/run\" -x 'a b'", {"/opt/My Tools/run", " -x 'a b'"}},
        {"\"/opt/My Tools/run\"", {"/opt/My Tools/run", ""}},
        {"\"unclosed path", {"unclosed path", ""}},
        {"echo \"quoted later\"", {"echo", " \"quoted later\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitCommandText(c.text), c.parts) << c.text;
    }
}

TEST(LaunchErrorTextTest, ThreeSpacesAndTheUnsignedCode) {
    // Three leading spaces then the code; the log tests expect this same line under a failed
    // entry.
    EXPECT_EQ(LaunchErrorText(2), "   Error: code 2");
    EXPECT_EQ(LaunchErrorText(31), "   Error: code 31");
    EXPECT_EQ(LaunchErrorText(0), "   Error: code 0");
}

TEST(LaunchSucceededTest, ThirtyTwoAndAboveIsSuccess) {
    // 31 fails and 32 succeeds, the boundary.
    EXPECT_FALSE(LaunchSucceeded(31));
    EXPECT_TRUE(LaunchSucceeded(32));
    EXPECT_TRUE(LaunchSucceeded(65535));
}

}  // namespace
}  // namespace marvend
