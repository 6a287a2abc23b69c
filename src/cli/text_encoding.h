// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace marvend {

/// A stored text as UTF-8: unchanged when it already is valid UTF-8, otherwise every byte read as
/// Windows-1252 (the five bytes that code page leaves unassigned become the C1 controls of the
/// same number), the way the desktop program shows such a text.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace marvend
