// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/start_at_login.h"

namespace marvend {

/// The name of the autostart entry: the desktop entry's own id.
inline constexpr std::string_view kAutostartEntryName = "io.github.marvend.Marvend.desktop";

/// Start at Login as the desktops keep it: an XDG autostart entry, named kAutostartEntryName, in
/// the autostart directory. The entry counts as on while it exists and the desktop's own settings
/// have not switched it off (Hidden=true, X-GNOME-Autostart-enabled=false).
class XdgAutostart final : public StartAtLogin {
  public:
    /// `directory` is the autostart directory; `exec` the entry's Exec value.
    XdgAutostart(std::filesystem::path directory, std::string exec);

    bool IsOn() const override;
    /// On writes the entry (a safe save, the directory made when needed); off removes it.
    WriteStatus Set(bool on) override;

    std::filesystem::path entryPath() const { return directory_ / kAutostartEntryName; }
    /// The whole entry as it is written.
    std::string EntryText() const;

  private:
    std::filesystem::path directory_;
    std::string exec_;
};

/// $XDG_CONFIG_HOME/autostart when that variable holds an absolute path, else
/// $HOME/.config/autostart; empty when neither is known.
std::filesystem::path AutostartDirectory(const char* xdgConfigHome, const char* home);
std::filesystem::path AutostartDirectory();

/// The Exec value that starts `programFile` minimised: "marvend --minimized" when the PATH's
/// marvend is that very program, else its full path, quoted and escaped as desktop entries want.
std::string AutostartExec(const std::filesystem::path& programFile, const char* path);

}  // namespace marvend
