// SPDX-License-Identifier: MIT
#include "app/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <system_error>

namespace marvend {

namespace {

// A settings file larger than this is not a settings file; it is left alone rather than read.
constexpr std::size_t kMaxProfileBytes = 4 * 1024 * 1024;

// Only spaces and tabs count as blanks here, so other whitespace such as form feeds stays part of
// a key or value.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    // A trailing '\r' is trimmed as well, so a value read from a CRLF line carries no stray
    // carriage return.
    while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Only ASCII A to Z are folded to lower case; bytes of 128 and above must match exactly. Strings
// of different length never match, so "Opt" and "Options" are unequal.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return false;
        }
    }
    return true;
}

/// One line of the text: where it starts, its content without the line break, and where the next
/// line starts.
struct Line {
    std::size_t begin = 0;
    std::string_view content;
    std::size_t next = 0;
};

// For "a\r\nb" this yields {0, "a", 3} and {3, "b", 4}. A final "\n" adds no empty last line, and
// empty text gives no lines, so callers must not index into an empty vector.
std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = text.find('\n', begin);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::string_view content = text.substr(begin, stop - begin);
        if (!content.empty() && content.back() == '\r') {
            content.remove_suffix(1);
        }
        // `next` equals the text size for a last line with no break, which is how Set tells that
        // it must add a break before appending.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back({begin, content, next});
        begin = next;
    }
    return lines;
}

/// The section name of a "[Name]" line (the rest of the line when "]" is missing).
std::optional<std::string_view> SectionName(std::string_view line) {
    // For "[ Opt ]x" the name is "Opt"; for "[Opt" it is "Opt" too. Leading blanks before "[" are
    // allowed.
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    return Trim(close == std::string_view::npos ? line : line.substr(0, close));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line) {
    const std::string_view trimmed = Trim(line);
    // Comment lines and blank lines are not key lines, so they never move a section's last key
    // line.
    if (trimmed.empty() || trimmed.front() == ';') {
        return std::nullopt;
    }
    // The split is at the first "=", so a value may itself hold "="; a line "=v" gives an empty
    // key.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

/// Where a key lives in the text: the line index of its section, of the key (if present), and of
/// the section's last key line.
struct KeyPlace {
    std::optional<std::size_t> section;
    std::optional<std::size_t> key;
    std::size_t lastInSection = 0;
};

// The scan stops at the first header after the wanted section, so later duplicate sections are
// never searched. When the key is absent, `lastInSection` is the last key line of that section, or
// the header itself when it has none. Trailing comments are therefore left after any key inserted
// there.
KeyPlace Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto name = SectionName(lines[i].content);
        if (name) {
            if (place.section) {
                break;  // only the first section of that name counts
            }
            if (EqualIgnoringCase(*name, section)) {
                place.section = i;
                place.lastInSection = i;
            }
            continue;
        }
        if (!place.section) {
            continue;
        }
        const auto keyLine = ParseKeyLine(lines[i].content);
        if (!keyLine) {
            continue;
        }
        place.lastInSection = i;
        if (EqualIgnoringCase(keyLine->key, key)) {
            place.key = i;
            break;
        }
    }
    return place;
}

// Mirrors a C-style buffer that keeps room for a terminator: bufferSize 5 keeps at most 4 bytes,
// and bufferSize 0 keeps none.
std::string CutToBuffer(std::string_view text, std::size_t bufferSize) {
    const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    return std::string(text.substr(0, limit));
}

}  // namespace

// The text is split and scanned again on every call; nothing is cached between calls.
std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
    const auto lines = SplitLines(text_);
    const KeyPlace place = Locate(lines, section, key);
    if (!place.key) {
        return std::nullopt;
    }
    // ParseKeyLine cannot fail here, because Locate only records `key` for a line it parsed as a
    // key line.
    return std::string(ParseKeyLine(lines[*place.key].content)->value);
}

std::string Profile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue, std::size_t bufferSize) const {
    const auto value = Find(section, key);
    // The default is cut to the same length as a found value, so callers see one length limit
    // either way.
    return CutToBuffer(value ? std::string_view(*value) : defaultValue, bufferSize);
}

std::int32_t Profile::ReadInt(std::string_view section, std::string_view key,
                              std::int32_t defaultValue) const {
    const auto value = Find(section, key);
    return value ? ParseProfileInt(*value) : defaultValue;
}

// Only an optional leading "-" is accepted; "+5" and " 5" read as 0. For "12ab" the result is 12,
// and for "-" alone it is 0.
std::int32_t ParseProfileInt(std::string_view value) {
    bool negative = false;
    if (!value.empty() && value.front() == '-') {
        negative = true;
        value.remove_prefix(1);
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    std::int64_t number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            break;
        }
        number = number * 10 + (c - '0');
        // The value is capped at 2147483648 so the int64 cannot overflow. That cap negates exactly
        // to the int32 minimum, while a positive result is held to 2147483647 below.
        if (number > kLimit + 1) {
            number = kLimit + 1;  // saturated; further digits change nothing
        }
    }
    if (negative) {
        return static_cast<std::int32_t>(-number);
    }
    return static_cast<std::int32_t>(number > kLimit ? kLimit : number);
}

void Profile::Set(std::string_view section, std::string_view key, std::string_view value) {
    const auto lines = SplitLines(text_);
    // New lines follow the file's own line breaks.
    const std::size_t firstBreak = text_.find('\n');
    // The break style is taken from the first line only: "\r\n" when the first "\n" follows a
    // "\r", otherwise "\n", which includes empty text.
    const std::string_view eol =
        firstBreak != std::string::npos && firstBreak > 0 && text_[firstBreak - 1] == '\r' ? "\r\n"
                                                                                           : "\n";
    const KeyPlace place = Locate(lines, section, key);
    if (place.key) {
        // Keep the key as it was spelt and whatever stood before it; only the value changes.
        const Line& line = lines[*place.key];
        // The key line was found by ParseKeyLine, so "=" is present. Keeping everything up to it
        // preserves indentation, the key's spelling and any spaces before "=".
        const std::size_t equals = line.content.find('=');
        std::string replacement(line.content.substr(0, equals + 1));
        replacement += value;
        // Only the content is replaced, so the line's break, including a stripped '\r', stays in
        // place.
        text_.replace(line.begin, line.content.size(), replacement);
        return;
    }
    std::string newLine = std::string(key) + "=" + std::string(value) + std::string(eol);
    if (place.section) {
        const Line& after = lines[place.lastInSection];
        // For "[Options]\nX=1" adding Y=2 gives "[Options]\nX=1\nY=2\n"; without the added break
        // the new key would join the X line.
        if (after.next == text_.size() && (text_.empty() || text_.back() != '\n')) {
            newLine.insert(0, eol);  // the last line had no line break
        }
        text_.insert(after.next, newLine);
        return;
    }
    // A new section is appended after a blank line. Text not ending in a break first gets one, so
    // the "[" always starts a line.
    std::string block;
    if (!text_.empty()) {
        if (text_.back() != '\n') {
            block += eol;
        }
        block += eol;
    }
    block += '[';
    block += section;
    block += ']';
    block += eol;
    block += newLine;
    text_ += block;
}

LoadedProfile LoadProfile(const std::filesystem::path& path) {
    LoadedProfile loaded;
    // O_NONBLOCK keeps open() from waiting on a FIFO with no writer; the fstat check below then
    // rejects it.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file or a missing directory on the way counts as absent and yields an empty
        // profile. Any other error makes the file Unreadable.
        if (errno == ENOENT || errno == ENOTDIR) {
            loaded.outcome = ProfileLoad::Missing;
        } else {
            loaded.outcome = ProfileLoad::Unreadable;
            loaded.message = "Cannot read " + path.string() + ": " + std::strerror(errno);
        }
        return loaded;
    }
    // Anything but a regular file (a directory, a pipe that would block) is not read.
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        loaded.outcome = ProfileLoad::Unreadable;
        loaded.message = "Cannot read " + path.string() + ": it is not a regular file";
        close(fd);
        return loaded;
    }
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried rather than reported.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            loaded.outcome = ProfileLoad::Unreadable;
            loaded.message = "Cannot read " + path.string() + ": " + std::strerror(errno);
            close(fd);
            return loaded;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
        // The size is checked after each chunk, so reading stops within one buffer of the limit
        // instead of loading a huge file whole.
        if (text.size() > kMaxProfileBytes) {
            loaded.outcome = ProfileLoad::Unreadable;
            loaded.message =
                "Cannot read " + path.string() + ": it is too large for a settings file";
            close(fd);
            return loaded;
        }
    }
    close(fd);
    loaded.outcome = ProfileLoad::Read;
    loaded.profile = Profile(std::move(text));
    return loaded;
}

WriteStatus WriteProfileEntries(const std::filesystem::path& path,
                                const std::vector<ProfileEntry>& entries, SaveFileSystem& fs) {
    // All values are checked before the file is opened, so a refused write leaves the disk
    // untouched.
    for (const auto& entry : entries) {
        if (entry.value.find_first_of("\r\n") != std::string::npos) {
            return {false, "Cannot write " + std::string(entry.key) + " to " + path.string() +
                               ": the value holds a line break"};
        }
    }
    LoadedProfile loaded = LoadProfile(path);
    // A Missing file continues with an empty profile and is created; only Unreadable stops here.
    if (loaded.outcome == ProfileLoad::Unreadable) {
        return {false, loaded.message + "; the file was left as it is"};
    }
    // Entries are applied in order, so a later entry for the same key overwrites an earlier one in
    // the same save.
    for (const auto& entry : entries) {
        loaded.profile.Set(entry.section, entry.key, entry.value);
    }
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return {false, "Cannot create the directory " + path.parent_path().string() + ": " +
                               error.message()};
        }
    }
    const SaveResult saved = SaveFileSafely(path.string(), loaded.profile.text(), fs);
    if (!saved.ok()) {
        return {false, saved.message};
    }
    return {};
}

// Uses a default-constructed SaveFileSystem; the other overload lets callers supply their own.
WriteStatus WriteProfileEntries(const std::filesystem::path& path,
                                const std::vector<ProfileEntry>& entries) {
    SaveFileSystem fs;
    return WriteProfileEntries(path, entries, fs);
}

}  // namespace marvend
