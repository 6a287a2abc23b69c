// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace marvend {

/// The group password as it is kept in memory and in a group file's password field. The field
/// holds a salted, slow hash of the typed password (an Argon2id string made by libsodium), never
/// the password itself. Empty means the group schedule has no password yet.

/// Typed passwords count at most this many characters; longer ones are cut, both when set and
/// when entered.
inline constexpr std::size_t kPasswordCharacters = 24;

/// The first 24 characters of a typed text. A character is one byte, or one UTF-8 sequence (a
/// lead byte and its continuation bytes), so a multi-byte character is never split.
std::string CutPassword(std::string_view typed);

/// The stored form of a typed password: the Argon2id string of its first 24 characters, with a
/// new random salt, at libsodium's interactive limits. None when libsodium cannot work (out of
/// memory). Callers refuse an empty password before they get here.
std::optional<std::string> MakeStoredPassword(std::string_view typed);

/// Whether a typed password matches a stored form, case-sensitively, after the cut to 24
/// characters. An Argon2 string is verified with libsodium; any other non-empty value is the
/// older form written elsewhere and is compared with ScramblePassword of the cut text. An empty
/// stored form matches nothing.
bool CheckPassword(std::string_view typed, std::string_view stored);

/// Whether a stored form is an Argon2 string rather than the older scrambled form.
bool IsPasswordHash(std::string_view stored);

/// The older, reversible transformation of a password (kept only to read files written by other
/// installations): each byte, taken as a signed 8-bit value, is raised by a per-position amount
/// modulo 256 when it lies below a per-position bound. Keeps the length.
std::string ScramblePassword(std::string_view text);

}  // namespace marvend
