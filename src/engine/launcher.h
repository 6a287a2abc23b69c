// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marvend {

/// The launcher's result: 32 or more means the program was started; a value below 32 is one of
/// the failure codes below.
using LaunchResult = std::uint16_t;

/// The smallest result that means success.
inline constexpr LaunchResult kLaunchSucceeded = 32;

/// Failure codes, the small numbers a launch reports when nothing could be started.
inline constexpr LaunchResult kLaunchFileNotFound = 2;    ///< program missing, or an empty program
inline constexpr LaunchResult kLaunchPathNotFound = 3;    ///< working directory missing
inline constexpr LaunchResult kLaunchAccessDenied = 5;    ///< no permission to run or open it
inline constexpr LaunchResult kLaunchOutOfMemory = 8;     ///< no memory or process slot left
inline constexpr LaunchResult kLaunchBadFormat = 11;      ///< not a format the system can run
inline constexpr LaunchResult kLaunchNoAssociation = 31;  ///< no application to open it

inline bool LaunchSucceeded(LaunchResult result) {
    return result >= kLaunchSucceeded;
}

/// "   Error: code " followed by the code in unsigned decimal (three leading spaces).
std::string LaunchErrorText(LaunchResult code);

/// The failure code in words ("the program was not found (code 2)"), for notifications.
std::string LaunchFailureReason(LaunchResult code);

/// A command text cut into the program and its parameter text.
struct CommandParts {
    std::string program;
    std::string parameters;

    bool operator==(const CommandParts&) const = default;
};

/// The program is the text before the first space and the parameters are the rest, including
/// that space; nothing is trimmed, so a text that begins with a space has an empty program. A text
/// that begins with a double quote names its program up to the closing quote (without the quotes;
/// an unclosed quote runs to the end) and the parameters are what follows it, since full paths
/// with spaces are common here.
CommandParts SplitCommandText(std::string_view text);

/// Starts command lines for items and for the Edit dialog's Test button.
class Launcher {
  public:
    virtual ~Launcher() = default;
    /// Starts the program named by `commandText` (split by SplitCommandText) with `workingDir`
    /// as its working directory (empty: none given) and `showCommand` (kShowNormal,
    /// kShowIconized, kShowHidden). Returns once the program has been started or has failed;
    /// never waits for it to end.
    virtual LaunchResult LaunchCommandLine(const std::string& commandText,
                                           const std::string& workingDir,
                                           std::uint16_t showCommand) = 0;
};

}  // namespace marvend
