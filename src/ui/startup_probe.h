#pragma once

namespace marvend {

/// For the start-up measuring script: when $MARVEND_STARTUP_PROBE is set, prints
/// "shown <nanoseconds since 1970>" to standard output once the event loop has shown the main
/// window. Nothing happens otherwise.
void ReportShownWhenProbed();

}  // namespace marvend
