// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace marvend::testing_bytes {

/// Bytes from hex pairs separated by spaces ("06 32 2E"); text in quotes is taken as it is
/// ("\"BACKUP.BAT\"").
inline std::string Hex(std::string_view written) {
    std::string out;
    std::size_t i = 0;
    while (i < written.size()) {
        const char c = written[i];
        if (c == ' ') {
            ++i;
        } else if (c == '"') {
            const std::size_t close = written.find('"', i + 1);
            out.append(written.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            out.push_back(
                static_cast<char>(std::stoi(std::string(written.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return out;
}

/// Hex pairs of bytes, for failure messages.
inline std::string ToHex(std::string_view bytes) {
    std::string out;
    char pair[4];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X ", c);
        out += pair;
    }
    return out;
}

}  // namespace marvend::testing_bytes
