// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace marvend {

/// What `marvend`'s command line asks for.
struct MarvendCommandLine {
    std::vector<std::string> files;  ///< schedule files, as given (bytes unchanged)
    bool minimized = false;          ///< --minimized: start with the main window minimised
};

/// Reads `marvend`'s command line before any window system is touched. --help and --version are
/// answered on standard output, an unknown option or a missing value on standard error; then
/// `exitCode` is set (0, or 2 for a usage error) and the program ends without starting. Qt's own
/// options (-platform, -style, ...) are accepted and left for QApplication.
std::optional<MarvendCommandLine> ParseMarvendCommandLine(int argc, char** argv, int& exitCode);

}  // namespace marvend
