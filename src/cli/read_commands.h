// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

#include "cli/cli_status.h"
#include "model/calendar_time.h"

namespace marvend {

/// The commands that only read a schedule file. Each prints its result on standard output and
/// returns an exit status; failures are reported on standard error.

/// header, version, kind, whether a password is set, number of items: one "key: value" a line, or
/// one JSON object with `json`.
int RunInfo(const FileArgument& file, bool json = false);

/// The display line of every item, in the list box's case-insensitive order. `use24Hour` none
/// takes the locale's preference. With `json` a JSON array of the lines and their columns.
int RunList(const FileArgument& file, std::optional<bool> use24Hour, bool json = false);

/// The whole schedule as one JSON object, items in file order.
int RunDump(const FileArgument& file);

/// The identifiers of the items due in the local minute of `at`, in list order; nothing is
/// carried out.
int RunDue(const FileArgument& file, CalendarTime at);

/// The next `count` firings from the minute `from` (none: now), at most one year ahead; with
/// `json` as a JSON array.
int RunNext(const FileArgument& file, std::optional<CalendarTime> from, std::size_t count,
            bool json = false);

}  // namespace marvend
