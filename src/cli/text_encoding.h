#pragma once

#include <string>
#include <string_view>

namespace marvend {

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
/// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

/// A stored text as UTF-8: unchanged when it already is valid UTF-8, otherwise every byte read as
/// Windows-1252 (the five bytes that code page leaves unassigned become the C1 controls of the
/// same number), the way the desktop program shows such a text.
std::string TextAsUtf8(std::string_view bytes);

}  // namespace marvend
