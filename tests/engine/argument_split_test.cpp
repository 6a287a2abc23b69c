// SPDX-License-Identifier: MIT
#include "engine/argument_split.h"

#include <gtest/gtest.h>

namespace marvend {
namespace {

using Args = std::vector<std::string>;

TEST(SplitArgumentsTest, QuotingRulesWithoutExpansion) {
    struct Case {
        std::string parameters;
        Args arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {" c:\\autoexec.bat", {"c:autoexec.bat"}},
        {"  letter.wri", {"letter.wri"}},
        {" a\tb\nc", {"a", "b", "c"}},
        {" 'two words' \"and more\"", {"two words", "and more"}},
        {" ''  \"\"", {"", ""}},
        {" pre'mid dle'post", {"premid dlepost"}},
        {" 'it\\'s'", {"it\\s"}},  // no escapes inside single quotes; the open quote runs on
        {" \"a\\\"b\\\\c\\$d\\e\"", {"a\"b\\c$d\\e"}},
        {" back\\ slash", {"back slash"}},
        {" joined\\\nline", {"joinedline"}},
        {" lone\\", {"lone\\"}},
        {" 'open quote", {"open quote"}},
        {" \"open double", {"open double"}},
        // Nothing a shell would expand or interpret survives as more than text.
        {" $(rm -rf ~) `id` ; echo hi | cat && x > y < z *.txt $HOME ~",
         {"$(rm", "-rf", "~)", "`id`", ";", "echo", "hi", "|", "cat", "&&", "x", ">", "y", "<", "z",
          "*.txt", "$HOME", "~"}},
        {" \"$(touch pwned)\"", {"$(touch pwned)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitArguments(c.parameters), c.arguments) << c.parameters;
    }
}

}  // namespace
}  // namespace marvend
