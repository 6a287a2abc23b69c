/*
 * Turns stored text bytes into UTF-8. IsValidUtf8 decides whether the bytes already are
 * well-formed UTF-8; if so, TextAsUtf8 returns them unchanged. Otherwise TextAsUtf8 maps each byte
 * to one code point, through kHighControls for 0x80 to 0x9F and as its own value for the rest.
 * AppendCodePoint then encodes that code point. Every code point it is given is below 0x10000, so
 * one-, two- and three-byte forms are enough.
 */
#include "cli/text_encoding.h"

#include <array>
#include <cstdint>

namespace marvend {

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the rest of the upper half is Latin-1.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Standard UTF-8 encoding of a code point below 0x10000; for example 0xE9 takes the two-byte
// branch: 0xC0 | (0xE9 >> 6) = 0xC3 and 0x80 | (0xE9 & 0x3F) = 0xA9.
void AppendCodePoint(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;  // the allowed range of the second byte
        unsigned char high = 0xBF;
        // Leads 0x80 to 0xC1 and 0xF5 to 0xFF reach the final else and fail: 0x80 to 0xBF are
        // continuation bytes, and 0xC0 and 0xC1 could only begin overlong two-byte forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                low = 0xA0;  // no overlong forms
            } else if (lead == 0xED) {
                high = 0x9F;  // no surrogates
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                low = 0x90;
            } else if (lead == 0xF4) {
                high = 0x8F;  // nothing past U+10FFFF
            }
        } else {
            return false;
        }
        // Checks that the whole sequence fits before any byte after the lead is read, so a
        // multi-byte lead in the last positions fails here instead of reading past the end.
        if (bytes.size() - i < length) {
            return false;
        }
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high) {
            return false;
        }
        // The third and fourth bytes, when present, only need to be continuation bytes; all
        // lead-specific limits were applied to the second byte.
        for (std::size_t k = 2; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < 0x80 || next > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string TextAsUtf8(std::string_view bytes) {
    // One malformed sequence anywhere sends the whole text through the byte-by-byte mapping,
    // including parts that were valid UTF-8 on their own.
    if (IsValidUtf8(bytes)) {
        return std::string(bytes);
    }
    std::string out;
    // A byte of 0x80 or above becomes two or three bytes, so this reserve is only a starting size;
    // the string still grows as needed.
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // ASCII bytes and bytes 0xA0 to 0xFF map to the code point of the same number; only this
        // range goes through the table.
        if (byte >= 0x80 && byte < 0xA0) {
            AppendCodePoint(out, kHighControls[byte - 0x80]);
        } else {
            AppendCodePoint(out, byte);
        }
    }
    return out;
}

}  // namespace marvend
