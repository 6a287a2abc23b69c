// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace marvend {

/// A stored text (schedule files hold bytes) for the screen: as UTF-8 when it is valid UTF-8,
/// otherwise each byte read as Windows-1252.
QString FromStoredText(std::string_view bytes);

/// Text typed in the UI, stored as UTF-8.
std::string ToStoredText(const QString& text);

}  // namespace marvend
