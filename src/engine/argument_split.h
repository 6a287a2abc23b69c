// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvend {

/// Splits a parameter text into arguments by the POSIX shell's quoting rules and nothing else:
/// blanks (space, tab, newline) separate arguments; a backslash outside quotes takes the next
/// character as it is (a backslash before a newline joins the lines); single quotes keep
/// everything up to the next single quote; inside double quotes a backslash escapes only $ ` "
/// \ and newline. No expansion of any kind happens: $, `, *, ?, ~, ;, |, &, < and > are plain
/// characters, so a scheduled text can only ever hand arguments to the one program it names.
/// A quote left open runs to the end of the text; a final lone backslash stays a backslash.
/// '' and "" give an empty argument.
std::vector<std::string> SplitArguments(std::string_view parameters);

}  // namespace marvend
