// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace marvend {

/// Where a password comes from: typed on the controlling terminal without echo, or the first line
/// of standard input (--password-stdin).
enum class PasswordSource { Terminal, StandardInput };

/// Reads one password. On the terminal `prompt` is shown first and the typed text is not echoed;
/// from standard input the first line is taken without its line end. None, with `message` set,
/// when there is no terminal to ask on or nothing can be read.
std::optional<std::string> ReadPassword(PasswordSource source, const char* prompt,
                                        std::string& message);

}  // namespace marvend
