// SPDX-License-Identifier: MIT
#include "engine/launcher.h"

namespace marvend {

std::string LaunchErrorText(LaunchResult code) {
    return "   Error: code " + std::to_string(static_cast<unsigned>(code));
}

std::string LaunchFailureReason(LaunchResult code) {
    std::string words;
    switch (code) {
        case kLaunchFileNotFound:
            words = "the program was not found";
            break;
        case kLaunchPathNotFound:
            words = "the working directory was not found";
            break;
        case kLaunchAccessDenied:
            words = "access was denied";
            break;
        case kLaunchOutOfMemory:
            words = "the system is out of memory or processes";
            break;
        case kLaunchBadFormat:
            words = "the file is not a program the system can run";
            break;
        case kLaunchNoAssociation:
            words = "no application is set to open it";
            break;
        default:
            words = "it could not be started";
            break;
    }
    return words + " (code " + std::to_string(static_cast<unsigned>(code)) + ")";
}

CommandParts SplitCommandText(std::string_view text) {
    if (!text.empty() && text.front() == '"') {
        const std::size_t close = text.find('"', 1);
        if (close == std::string_view::npos) {
            return {std::string(text.substr(1)), {}};
        }
        return {std::string(text.substr(1, close - 1)), std::string(text.substr(close + 1))};
    }
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) {
        return {std::string(text), {}};
    }
    // The parameters keep the space, as the launcher of the original system received them.
    return {std::string(text.substr(0, space)), std::string(text.substr(space))};
}

}  // namespace marvend
