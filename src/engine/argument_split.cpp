// SPDX-License-Identifier: MIT
#include "engine/argument_split.h"

namespace marvend {

namespace {

// Only these three characters separate arguments; a carriage return, for example, stays inside an
// argument.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool EscapableInDoubleQuotes(char c) {
    return c == '$' || c == '`' || c == '"' || c == '\\' || c == '\n';
}

}  // namespace

std::vector<std::string> SplitArguments(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::string current;
    // This flag is what lets '' or "" give an empty argument: the quotes set it without adding
    // characters, so an empty `current` is still pushed.
    bool inArgument = false;  // true once quotes or characters began an argument
    std::size_t i = 0;
    const std::size_t n = parameters.size();
    while (i < n) {
        const char c = parameters[i];
        if (IsBlank(c)) {
            if (inArgument) {
                arguments.push_back(std::move(current));
                // The moved-from string is cleared so the next argument starts empty.
                current.clear();
                inArgument = false;
            }
            ++i;
        } else if (c == '\\') {
            // A backslash in the last position has nothing to escape and is kept as a character.
            if (i + 1 == n) {
                current += '\\';
                inArgument = true;
                ++i;
            } else if (parameters[i + 1] == '\n') {
                i += 2;  // a continued line
            } else {
                current += parameters[i + 1];
                inArgument = true;
                i += 2;
            }
        } else if (c == '\'') {
            inArgument = true;
            // Example: for 'a b'c the closing quote is found at index 4, "a b" is appended, `i`
            // becomes 5, and the c joins the same argument, giving "a bc".
            const std::size_t close = parameters.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            current.append(parameters.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? n : close + 1;
        } else if (c == '"') {
            inArgument = true;
            ++i;
            while (i < n && parameters[i] != '"') {
                // A backslash before any other character inside double quotes is kept together
                // with that character, so "a\b" gives a\b.
                if (parameters[i] == '\\' && i + 1 < n &&
                    EscapableInDoubleQuotes(parameters[i + 1])) {
                    if (parameters[i + 1] != '\n') {
                        current += parameters[i + 1];
                    }
                    i += 2;
                } else {
                    current += parameters[i];
                    ++i;
                }
            }
            // With no closing quote `i` becomes n + 1, which still ends the outer loop because it
            // only runs while `i` is below n.
            ++i;  // the closing quote, or past the end when it is missing
        } else {
            current += c;
            inArgument = true;
            ++i;
        }
    }
    // Pushes the last argument, which no trailing blank has ended.
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

}  // namespace marvend
