// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvend {

/// The text cut to at most `maxBytes` bytes. When the text is valid UTF-8 the cut never splits a
/// character, so typed text stays valid; other 8-bit text is cut at exactly `maxBytes`.
std::string CutText(std::string_view text, std::size_t maxBytes);

/// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace marvend
