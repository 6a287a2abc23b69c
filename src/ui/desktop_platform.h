// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace marvend {

/// What the display server Qt runs on lets the program do with its own windows. Read once at
/// start; everything that acts differently on Wayland asks here.
struct DesktopPlatform {
    /// Wayland: the desktop alone places, stacks, minimises and hides windows and says little
    /// about it (no icon clock window, no Always On Top, no Hide Icon, no move to a remembered
    /// place; a window comes forward only by re-appearing or with the desktop's activation token).
    bool wayland = false;
    /// The X server's bell rings for the beep; elsewhere the beep is the desktop's sound event.
    bool xBell = false;
};

/// The platform for Qt's platform name ("xcb", "wayland", "wayland-egl", "offscreen", ...).
DesktopPlatform DesktopPlatformNamed(const QString& platformName);

/// The platform of the running application (QGuiApplication::platformName()).
DesktopPlatform CurrentDesktopPlatform();

}  // namespace marvend
