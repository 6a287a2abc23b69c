// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace marvend {

/// The directory of MARVEND.INI, MARVEND.LOG and the application profile: `marvendHome` when
/// set and not empty, else `xdgConfigHome`/marvend when that is set and not empty, else
/// `home`/.config/marvend. Empty when none of them is given. Null stands for an unset variable.
std::string ResolveConfigDirectory(const char* marvendHome, const char* xdgConfigHome,
                                   const char* home);

/// The same, from $MARVEND_HOME, $XDG_CONFIG_HOME and $HOME (the password database's home
/// directory when $HOME is unset). Nothing is created here.
std::string ConfigDirectory();

/// Creates `directory` and its missing parents (mode 0700 for the ones made here). True when it
/// exists as a directory afterwards; otherwise `error` receives the reason. Called before the
/// first write into the directory.
bool EnsureDirectory(const std::string& directory, std::string* error);

}  // namespace marvend
