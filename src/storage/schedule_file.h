// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/marvend_event_list.h"
#include "storage/object_stream.h"

namespace marvend {

/// The kind of a schedule file, as told by the last character of its header.
enum class ScheduleKind { UnknownKind = 0, PrivateKind = 1, GroupKind = 2 };

/// The outcome of checking a header against the kind a command expects.
enum class HeaderCheck { Accepted, NotValid, TooNew };

/// The version this program writes, and the older version whose start times are converted.
inline constexpr std::string_view kCurrentVersion = "2.2.0";
inline constexpr std::string_view kOldVersion = "2.0.0";

/// The version part of a header: its first five characters, or all of it when shorter.
std::string_view HeaderVersion(std::string_view header);

/// Checks a header for a command that opens a file of kind `expected` (private or group):
/// version "2.2.0" needs the mark "P"/"G", version "2.0.0" the mark "p"/"g", other versions may
/// carry any mark; a version that sorts after "2.2.0" is TooNew.
HeaderCheck CheckHeader(std::string_view header, ScheduleKind expected);
/// The same check without the TooNew step, for the periodic re-read of a group file.
HeaderCheck CheckHeaderForRefresh(std::string_view header, ScheduleKind expected);

/// The kind from a header's last character: "P"/"p" private, "G"/"g" group, else unknown.
ScheduleKind ScheduleKindOf(std::string_view header);

// ---- Reading, step by step (the opening commands check the header between the steps) ----

/// Reads the header string.
ReadError ReadHeader(ObjectReader& reader, std::string& header);
/// Reads a group file's password field (after the header), as any string.
ReadError ReadPassword(ObjectReader& reader, std::string& password);
/// Reads the list reference and its items into a new list, which replaces `list` only when the
/// whole list was read. Consults fileVersion() (set it from the header first). Bytes after the
/// last item are not looked at.
ReadError ReadScheduleList(ObjectReader& reader, MarvendEventList& list);

// ---- Reading a whole file ----

/// How a header is checked when a whole file is read.
enum class HeaderRule {
    Open,     ///< CheckHeader; fileVersion is set once the header is accepted
    Refresh,  ///< CheckHeaderForRefresh; fileVersion is set before the check
};

/// Where reading a whole file stopped. The opening commands' messages follow from it.
enum class ScheduleReadStatus {
    Ok,
    CannotOpen,        ///< the file could not be opened ("Cannot open private/group file")
    CannotRead,        ///< opened but not read; nothing was parsed ("Error reading file")
    HeaderUnreadable,  ///< the header string is damaged ("Error reading file")
    NotValid,          ///< CheckHeader gave NotValid
    TooNew,            ///< CheckHeader gave TooNew
    ListUnreadable,    ///< the password or the item list is damaged ("Error reading file")
};

/// Everything a schedule file holds.
struct ScheduleFile {
    std::string header;
    std::string password;  ///< group files only; empty for a private file
    MarvendEventList list;
};

struct ScheduleReadResult {
    ScheduleReadStatus status = ScheduleReadStatus::CannotOpen;
    ReadError error = ReadError::Ok;  ///< the stream error behind HeaderUnreadable/ListUnreadable
    std::string message;  ///< an English account of a failure, for logs and tools; empty when Ok
    /// The header is filled from HeaderUnreadable on (NotValid and TooNew can show it); the
    /// password and the list only when the status is Ok.
    ScheduleFile file;

    bool ok() const { return status == ScheduleReadStatus::Ok; }
};

/// Reads a file of kind `expected` from its bytes: header, its check, the password field of a
/// group file, then the list. Sets fileVersion from the header as `rule` says.
ScheduleReadResult ReadScheduleBytes(std::string_view bytes, ScheduleKind expected,
                                     HeaderRule rule = HeaderRule::Open);
/// The same from a file, opened read-only without a lock and read whole before it is parsed.
/// Anything but a regular file (a directory, a pipe, a device) is CannotOpen.
ScheduleReadResult ReadScheduleFile(const std::string& path, ScheduleKind expected,
                                    HeaderRule rule = HeaderRule::Open);

/// The kind of the file at `path` from its header; UnknownKind when it cannot be opened or its
/// header cannot be read. The version is not checked. Reads only as far as the header.
ScheduleKind ProbeScheduleKind(const std::string& path);

// ---- Writing ----

/// Why writing a schedule failed.
enum class WriteError { Ok, TooManyItems, TextTooLong };

struct WriteResult {
    WriteError error = WriteError::Ok;
    std::string message;  ///< English account of a failure; empty when Ok
    bool ok() const { return error == WriteError::Ok; }
};

/// Appends a whole schedule file in the current version to `out`: the header "2.2.0P" or "2.2.0G",
/// for a group file the stored password, then the list. `kind` must be private or group. On
/// failure `out` is left as it was.
WriteResult WriteSchedule(std::string& out, ScheduleKind kind, const MarvendEventList& list,
                          std::string_view password = {});

}  // namespace marvend
