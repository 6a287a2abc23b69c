// SPDX-License-Identifier: MIT
#include "storage/schedule_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "storage/event_serialize.h"

namespace marvend {

namespace {

// Length of a header's version part, so "2.2.0G" splits into the version "2.2.0" and the kind mark
// 'G'.
constexpr std::size_t kVersionLength = 5;

// Version 2.2.0 headers end in an upper-case mark and 2.0.0 headers in a lower-case one; any kind
// other than GroupKind, UnknownKind included, gets the private mark.
char UpperMark(ScheduleKind kind) {
    return kind == ScheduleKind::GroupKind ? 'G' : 'P';
}
char LowerMark(ScheduleKind kind) {
    return kind == ScheduleKind::GroupKind ? 'g' : 'p';
}

// Steps 1 to 3 of the header check: the marks of the two versions that have fixed marks.
bool MarkFitsVersion(std::string_view header, ScheduleKind expected) {
    const std::string_view version = HeaderVersion(header);
    // An empty header has no mark; '\0' stands in so the comparisons below simply fail, and the
    // empty() tests repeat that guard.
    const char mark = header.empty() ? '\0' : header.back();
    if (version == kCurrentVersion) {
        return !header.empty() && mark == UpperMark(expected);
    }
    if (version == kOldVersion) {
        return !header.empty() && mark == LowerMark(expected);
    }
    // Versions other than the two with fixed marks pass whatever they end with, so "2.1.0x" is
    // accepted here; the mark is only read later, by ScheduleKindOf.
    return true;
}

std::string ErrnoText(int error) {
    return std::strerror(error);
}

}  // namespace

// substr clamps to the header's length, so a header of three characters is returned whole and an
// empty one gives an empty version.
std::string_view HeaderVersion(std::string_view header) {
    return header.substr(0, kVersionLength);
}

// Leaves out the TooNew step, so a group file rewritten by a newer version is still accepted when
// it is re-read.
HeaderCheck CheckHeaderForRefresh(std::string_view header, ScheduleKind expected) {
    return MarkFitsVersion(header, expected) ? HeaderCheck::Accepted : HeaderCheck::NotValid;
}

HeaderCheck CheckHeader(std::string_view header, ScheduleKind expected) {
    if (!MarkFitsVersion(header, expected)) {
        return HeaderCheck::NotValid;
    }
    // string_view compares by unsigned character code, as the version order wants.
    if (HeaderVersion(header).compare(kCurrentVersion) > 0) {
        // For example "3.0.0G" sorts after "2.2.0" and is refused even though its mark fits; the
        // mark test runs first, so a bad mark reports NotValid rather than TooNew.
        return HeaderCheck::TooNew;
    }
    return HeaderCheck::Accepted;
}

// Only the last character counts and either case is taken, whatever the version, so "2.2.0p" reads
// as private here.
ScheduleKind ScheduleKindOf(std::string_view header) {
    if (header.empty()) {
        return ScheduleKind::UnknownKind;
    }
    switch (header.back()) {
        case 'P':
        case 'p':
            return ScheduleKind::PrivateKind;
        case 'G':
        case 'g':
            return ScheduleKind::GroupKind;
        default:
            return ScheduleKind::UnknownKind;
    }
}

ReadError ReadHeader(ObjectReader& reader, std::string& header) {
    reader.ReadString(header);
    return reader.error();
}

ReadError ReadPassword(ObjectReader& reader, std::string& password) {
    reader.ReadString(password);
    return reader.error();
}

// Items are read into a separate list, so `list` keeps its old items when the stream fails
// partway. When ReadNewObject returns false, Serialize is skipped and the reader's state alone
// decides.
ReadError ReadScheduleList(ObjectReader& reader, MarvendEventList& list) {
    MarvendEventList read;
    if (reader.ReadNewObject(StreamClass::EventList)) {
        Serialize(reader, read);
    }
    if (reader.ok()) {
        list = std::move(read);
    }
    return reader.error();
}

ScheduleReadResult ReadScheduleBytes(std::string_view bytes, ScheduleKind expected,
                                     HeaderRule rule) {
    ScheduleReadResult result;
    ObjectReader reader(bytes);
    // On this path only the header field may be filled; the password and the list stay empty.
    if (ReadHeader(reader, result.file.header) != ReadError::Ok) {
        result.status = ScheduleReadStatus::HeaderUnreadable;
        result.error = reader.error();
        result.message =
            "The header cannot be read: " + std::string(DescribeReadError(reader.error()));
        return result;
    }
    const std::string_view header = result.file.header;
    HeaderCheck check = HeaderCheck::Accepted;
    if (rule == HeaderRule::Refresh) {
        // The refresh sets the version before checking, so even a file then rejected as NotValid
        // changes fileVersion; Open sets it only after acceptance.
        SetFileVersion(std::string(HeaderVersion(header)));
        check = CheckHeaderForRefresh(header, expected);
    } else {
        check = CheckHeader(header, expected);
    }
    if (check == HeaderCheck::NotValid) {
        result.status = ScheduleReadStatus::NotValid;
        result.message = expected == ScheduleKind::GroupKind ? "Not a valid group file"
                                                             : "Not a valid private file";
        return result;
    }
    if (check == HeaderCheck::TooNew) {
        result.status = ScheduleReadStatus::TooNew;
        result.message = "You need a newer version of Marvend to read this file";
        return result;
    }
    if (rule == HeaderRule::Open) {
        SetFileVersion(std::string(HeaderVersion(header)));
    }
    // The password field is read because the caller expects a group file, not because of the
    // header's mark.
    if (expected == ScheduleKind::GroupKind) {
        ReadPassword(reader, result.file.password);
    }
    // A failed password read skips the list, and the failure is reported below as ListUnreadable.
    if (reader.ok()) {
        ReadScheduleList(reader, result.file.list);
    }
    if (!reader.ok()) {
        result.status = ScheduleReadStatus::ListUnreadable;
        result.error = reader.error();
        result.message = "The schedule cannot be read at byte " +
                         std::to_string(reader.position()) + ": " +
                         std::string(DescribeReadError(reader.error()));
        // Clearing keeps the rule that the password and the list are filled only when the status
        // is Ok.
        result.file.password.clear();
        result.file.list.ClearItems();
        return result;
    }
    result.status = ScheduleReadStatus::Ok;
    return result;
}

namespace {

// Reads a whole file; false with errno's text when it cannot be opened or read. `limit` stops
// early (the probe needs only the header).
enum class SlurpStatus { Ok, CannotOpen, CannotRead };

// With the default limit, reading stops only at end of file.
SlurpStatus ReadWholeFile(const std::string& path, std::string& bytes, std::string& message,
                          std::size_t limit = static_cast<std::size_t>(-1)) {
    // Non-blocking, so that a pipe given as a schedule does not hang the open; it is refused
    // below like every other file that is not a regular one (a device could be read forever).
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        message = "Cannot open " + path + ": " + ErrnoText(errno);
        return SlurpStatus::CannotOpen;
    }
    struct stat info {};
    // fstat on the open descriptor checks the very file that was opened, not whatever the path
    // names afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        message = "Cannot open " + path + ": it is not a regular file";
        return SlurpStatus::CannotOpen;
    }
    bytes.clear();
    char buffer[64 * 1024];
    // The limit is tested before each read, so the bytes may exceed it by up to one 64 KiB buffer;
    // the header parse does not care.
    while (bytes.size() < limit) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            message = "Cannot read " + path + ": " + ErrnoText(errno);
            ::close(fd);
            return SlurpStatus::CannotRead;
        }
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return SlurpStatus::Ok;
}

}  // namespace

ScheduleReadResult ReadScheduleFile(const std::string& path, ScheduleKind expected,
                                    HeaderRule rule) {
    std::string bytes;
    std::string message;
    switch (ReadWholeFile(path, bytes, message)) {
        case SlurpStatus::CannotOpen: {
            ScheduleReadResult result;
            result.status = ScheduleReadStatus::CannotOpen;
            result.message = std::move(message);
            return result;
        }
        case SlurpStatus::CannotRead: {
            ScheduleReadResult result;
            result.status = ScheduleReadStatus::CannotRead;
            // Only CannotRead carries a stream error; CannotOpen leaves error at Ok.
            result.error = ReadError::CannotRead;
            result.message = std::move(message);
            return result;
        }
        case SlurpStatus::Ok:
            break;
    }
    return ReadScheduleBytes(bytes, expected, rule);
}

ScheduleKind ProbeScheduleKind(const std::string& path) {
    std::string bytes;
    std::string message;
    // A header is at most 3 + 65535 bytes.
    if (ReadWholeFile(path, bytes, message, 3 + ObjectWriter::kMaxStringLength) !=
        SlurpStatus::Ok) {
        return ScheduleKind::UnknownKind;
    }
    ObjectReader reader(bytes);
    std::string header;
    if (ReadHeader(reader, header) != ReadError::Ok) {
        return ScheduleKind::UnknownKind;
    }
    // The kind comes from the mark alone, so a header refused by CheckHeader can still probe as
    // private or group.
    return ScheduleKindOf(header);
}

WriteResult WriteSchedule(std::string& out, ScheduleKind kind, const MarvendEventList& list,
                          std::string_view password) {
    WriteResult result;
    // The length of `out` on entry, so a failed write can cut `out` back to exactly what the
    // caller had.
    const std::size_t before = out.size();
    ObjectWriter writer(out);
    std::string header(kCurrentVersion);
    header.push_back(kind == ScheduleKind::GroupKind ? 'G' : 'P');
    writer.WriteString(header);
    bool written = true;
    if (kind == ScheduleKind::GroupKind) {
        written = writer.WriteString(password);
    }
    // Each step runs only if the one before it succeeded: a password that is too long means the
    // list is never written.
    written = written && writer.BeginNewObject(StreamClass::EventList) && Serialize(writer, list);
    if (!written) {
        out.resize(before);
        // The writer does not say why it failed; the cause is inferred as too many items when size
        // + 4 exceeds kFirstFullEntry, and otherwise as a text that is too long.
        const bool tooMany = list.size() + 4 > ObjectWriter::kFirstFullEntry;
        result.error = tooMany ? WriteError::TooManyItems : WriteError::TextTooLong;
        result.message = tooMany ? "A schedule file holds at most 32762 items"
                                 : "A text longer than 65535 bytes cannot be saved";
    }
    return result;
}

}  // namespace marvend
