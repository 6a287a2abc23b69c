// SPDX-License-Identifier: MIT
#include "storage/group_password.h"

#include <sodium.h>

#include <array>
#include <cstdint>

namespace marvend {

namespace {

// The older transformation's per-position amounts and bounds, repeating every eight positions.
constexpr std::array<std::uint8_t, 8> kScrambleAmounts = {3, 11, 7, 19, 5, 13, 2, 17};
// Both tables have eight entries and are indexed by the byte's position modulo 8.
constexpr std::array<std::int8_t, 8> kScrambleBounds = {0x7B, 0x70, 0x7E, 0x60,
                                                        0x75, 0x68, 0x7A, 0x6C};

// Any stored form that starts with this is handed to the Argon2 verifier.
constexpr std::string_view kHashPrefix = "$argon2";

bool IsContinuationByte(char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Wipes a copy of a typed password when it goes out of scope.
class WipedText {
  public:
    explicit WipedText(std::string text) : text_(std::move(text)) {}
    // sodium_memzero clears the bytes in a way the compiler may not drop as a dead store.
    ~WipedText() { sodium_memzero(text_.data(), text_.size()); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

}  // namespace

// Counts lead bytes only, and the loop stops at the 25th. With 23 ASCII characters followed by é
// (C3 A9), both bytes of é are kept and end is 25; stray continuation bytes at the start count as
// no character.
std::string CutPassword(std::string_view typed) {
    std::size_t characters = 0;
    std::size_t end = 0;
    while (end < typed.size()) {
        if (!IsContinuationByte(typed[end])) {
            if (characters == kPasswordCharacters) {
                break;
            }
            ++characters;
        }
        ++end;
    }
    return std::string(typed.substr(0, end));
}

bool IsPasswordHash(std::string_view stored) {
    return stored.starts_with(kHashPrefix);
}

std::optional<std::string> MakeStoredPassword(std::string_view typed) {
    if (sodium_init() < 0) {
        return std::nullopt;
    }
    // The cut copy is wiped when the function returns, on either path.
    const WipedText cut(CutPassword(typed));
    // Zero-filled; libsodium writes a terminated string, and the std::string below ends at that
    // terminator.
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    if (crypto_pwhash_str_alg(
            hash.data(), cut.text().data(), cut.text().size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(hash.data());
}

bool CheckPassword(std::string_view typed, std::string_view stored) {
    // An empty stored form is refused before libsodium is touched, so no password matches a
    // schedule without one.
    if (stored.empty() || sodium_init() < 0) {
        return false;
    }
    const WipedText cut(CutPassword(typed));
    if (IsPasswordHash(stored)) {
        // A string that fills the whole buffer would leave no room for the terminator that the
        // zero-filled copy supplies.
        if (stored.size() >= crypto_pwhash_STRBYTES) {
            return false;
        }
        // The verifier wants a terminated string.
        std::array<char, crypto_pwhash_STRBYTES> hash{};
        stored.copy(hash.data(), stored.size());
        return crypto_pwhash_str_verify(hash.data(), cut.text().data(), cut.text().size()) == 0;
    }
    const WipedText scrambled(ScramblePassword(cut.text()));
    // The lengths are compared first because sodium_memcmp compares a fixed count of bytes; the
    // bytes themselves are compared in constant time.
    return scrambled.text().size() == stored.size() &&
           sodium_memcmp(scrambled.text().data(), stored.data(), stored.size()) == 0;
}

std::string ScramblePassword(std::string_view text) {
    std::string result(text);
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Taken as signed, any byte 0x80 or above is negative and so lies below every bound: it is
        // always raised, wrapping modulo 256. Bytes at or above their position's bound stay as
        // they are.
        const auto value = static_cast<std::int8_t>(result[i]);
        if (value < kScrambleBounds[i % kScrambleBounds.size()]) {
            const auto raised = static_cast<std::uint8_t>(
                static_cast<std::uint8_t>(value) + kScrambleAmounts[i % kScrambleAmounts.size()]);
            result[i] = static_cast<char>(raised);
        }
    }
    return result;
}

}  // namespace marvend
