// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/safe_save.h"

namespace marvend {

/// The outcome of a write: `ok`, or a message saying what went wrong.
struct WriteStatus {
    bool ok = true;
    std::string message;
};

/// The text of one private profile file: sections opened by "[Name]" lines, holding "key=value"
/// lines. Section and key names match without regard to ASCII letter case; the first section of a
/// name and the first key of a name within it are the ones that count. Values lose the spaces and
/// tabs around them. Lines beginning with ";" are comments. Anything else is kept but not read.
class Profile {
  public:
    Profile() = default;
    explicit Profile(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }

    /// The key's value, or none when the section or the key is absent.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    /// The value cut to `bufferSize` - 1 bytes, or `defaultValue` (cut the same way) when absent.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t bufferSize) const;

    /// The value read as an integer: an optional minus sign and the decimal digits that follow, up
    /// to the first other character; no digits read as 0. Saturates at the 32-bit range.
    /// `defaultValue` when the key is absent.
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;

    /// Sets the key's value, keeping every other line as it was. Creates the key at the end of the
    /// section's keys, or the section at the end of the text, when absent.
    void Set(std::string_view section, std::string_view key, std::string_view value);

  private:
    std::string text_;
};

/// The integer reading of ReadInt on a bare value.
std::int32_t ParseProfileInt(std::string_view value);

/// How loading a profile file went.
enum class ProfileLoad {
    Read,        ///< the file's text was read
    Missing,     ///< no such file: every key has its default
    Unreadable,  ///< it exists but could not be read: every key has its default, and writing it is
                 ///< refused so that its unseen content is not lost
};

struct LoadedProfile {
    ProfileLoad outcome = ProfileLoad::Missing;
    Profile profile;
    std::string message;  ///< why it could not be read
};

/// Reads a profile file. Never fails; see ProfileLoad.
LoadedProfile LoadProfile(const std::filesystem::path& path);

/// One key to write.
struct ProfileEntry {
    std::string_view section;
    std::string_view key;
    std::string value;
};

/// Writes the entries, in order, into the file, keeping every other line, comment and unknown key.
/// The file is replaced as a whole by a safe save (SaveFileSafely), so a crash leaves either the
/// old or the new file. Refuses values with line breaks (they would make keys of their own), and
/// files that exist but cannot be read; creates the directory when needed.
WriteStatus WriteProfileEntries(const std::filesystem::path& path,
                                const std::vector<ProfileEntry>& entries, SaveFileSystem& fs);
WriteStatus WriteProfileEntries(const std::filesystem::path& path,
                                const std::vector<ProfileEntry>& entries);

}  // namespace marvend
