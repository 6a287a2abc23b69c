// SPDX-License-Identifier: MIT
#pragma once

namespace marvend {

/// Parses marvend-cli's command line and runs the command it names. Returns the exit status: 0
/// success, 1 a file could not be read, written or changed, 2 a usage error (the usage is printed).
int RunCli(int argc, char** argv);

}  // namespace marvend
