// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace marvend {

/// For the start-up measuring script: when $MARVEND_STARTUP_PROBE is set, prints
/// "shown <nanoseconds since 1970>" to standard output once the event loop has shown the main
/// window. Nothing happens otherwise.
void ReportShownWhenProbed();

/// When $MARVEND_STARTUP_PROBE is set, prints "files <private file>|<group file>" to standard
/// output: what is open after a second start handed files over. Nothing happens otherwise.
void ReportFilesWhenProbed(const std::string& privateFile, const std::string& groupFile);

}  // namespace marvend
