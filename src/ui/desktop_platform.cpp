// SPDX-License-Identifier: MIT
#include "ui/desktop_platform.h"

#include <QGuiApplication>

namespace marvend {

// Decides from the name alone: any name starting with "wayland", such as "wayland-egl", is
// Wayland, and only the exact name "xcb" rings the X bell.
DesktopPlatform DesktopPlatformNamed(const QString& platformName) {
    DesktopPlatform platform;
    platform.wayland = platformName.startsWith(QStringLiteral("wayland"));
    platform.xBell = platformName == QStringLiteral("xcb");
    return platform;
}

DesktopPlatform CurrentDesktopPlatform() {
    return DesktopPlatformNamed(QGuiApplication::platformName());
}

}  // namespace marvend
