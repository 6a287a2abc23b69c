// SPDX-License-Identifier: MIT
#include "platform/xdg_autostart.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "storage/safe_save.h"

namespace marvend {
namespace {

constexpr std::string_view kMinimizedOption = " --minimized";

bool IsPlainPathCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
           c == '.' || c == '_' || c == '-' || c == '+';
}

/// A path as one argument of an Exec value: plain when it needs nothing, else in double quotes
/// with the quoting rule's escapes, then the string rule's doubled backslash; '%' is doubled, as
/// field codes are expanded everywhere.
std::string ExecArgument(const std::string& path) {
    bool plain = !path.empty();
    for (const char c : path) {
        plain = plain && IsPlainPathCharacter(c);
    }
    if (plain) {
        return path;
    }
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

/// The value of `key` in the [Desktop Entry] group (the last one when repeated, as key-file readers
/// take it); empty when absent.
std::string EntryValue(const std::string& text, std::string_view key) {
    std::istringstream lines(text);
    std::string line;
    std::string found;
    bool inEntry = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inEntry || equals == std::string::npos) {
            continue;
        }
        std::string name = line.substr(0, equals);
        while (!name.empty() && name.back() == ' ') {
            name.pop_back();
        }
        if (name == key) {
            found = line.substr(equals + 1);
            found.erase(0, found.find_first_not_of(' '));
        }
    }
    return found;
}

}  // namespace

XdgAutostart::XdgAutostart(std::filesystem::path directory, std::string exec)
    : directory_(std::move(directory)), exec_(std::move(exec)) {}

bool XdgAutostart::IsOn() const {
    std::error_code error;
    if (directory_.empty() || !std::filesystem::is_regular_file(entryPath(), error)) {
        return false;
    }
    std::ifstream in(entryPath(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return EntryValue(text.str(), "Hidden") != "true" &&
           EntryValue(text.str(), "X-GNOME-Autostart-enabled") != "false";
}

std::string XdgAutostart::EntryText() const {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Marvend\n"
           "Comment=Run programs and show messages at scheduled times\n"
           "Exec=" +
           exec_ +
           "\n"
           "Icon=io.github.marvend.Marvend\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

WriteStatus XdgAutostart::Set(bool on) {
    if (directory_.empty()) {
        return {false, "no autostart directory (HOME is not set)"};
    }
    std::error_code error;
    if (!on) {
        std::filesystem::remove(entryPath(), error);
        if (error) {
            return {false, "Cannot remove " + entryPath().string() + ": " + error.message()};
        }
        return {};
    }
    std::filesystem::create_directories(directory_, error);
    if (error) {
        return {false,
                "Cannot create the directory " + directory_.string() + ": " + error.message()};
    }
    const SaveResult saved = SaveFileSafely(entryPath().string(), EntryText());
    if (!saved.ok()) {
        return {false, saved.message};
    }
    return {};
}

std::filesystem::path AutostartDirectory(const char* xdgConfigHome, const char* home) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::filesystem::path(xdgConfigHome) / "autostart";
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config" / "autostart";
    }
    return {};
}

std::filesystem::path AutostartDirectory() {
    return AutostartDirectory(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

std::string AutostartExec(const std::filesystem::path& programFile, const char* path) {
    std::error_code error;
    const std::string searched = path != nullptr ? path : "";
    std::size_t begin = 0;
    while (begin <= searched.size()) {
        const std::size_t colon = std::min(searched.find(':', begin), searched.size());
        const std::string directory = searched.substr(begin, colon - begin);
        begin = colon + 1;
        if (directory.empty() || directory.front() != '/') {
            continue;  // a relative PATH entry depends on where the desktop starts it
        }
        const std::filesystem::path candidate = std::filesystem::path(directory) / "marvend";
        if (::access(candidate.c_str(), X_OK) != 0) {
            continue;
        }
        // The first marvend on the PATH is the one the desktop would start.
        if (std::filesystem::equivalent(candidate, programFile, error)) {
            return "marvend" + std::string(kMinimizedOption);
        }
        break;
    }
    if (programFile.string().find_first_of("\r\n") != std::string::npos) {
        // A line break cannot be written into a desktop entry; the PATH's marvend is the best
        // guess.
        return "marvend" + std::string(kMinimizedOption);
    }
    return ExecArgument(programFile.string()) + std::string(kMinimizedOption);
}

}  // namespace marvend
