// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

namespace marvend {

/// A private display server for one test process: headless Weston (Wayland) or Xvfb with the
/// openbox window manager (X11). Started before the QApplication; the environment then points Qt
/// at it (QT_QPA_PLATFORM, WAYLAND_DISPLAY or DISPLAY, and for Weston XDG_RUNTIME_DIR). Ended
/// and cleaned up when the object goes.
class DisplayServer {
  public:
    virtual ~DisplayServer() = default;
    /// Empty when the server runs; otherwise why it could not start (the tests are skipped).
    const std::string& failure() const { return failure_; }

  protected:
    std::string failure_;
};

/// `kind` is "wayland" or "x11".
std::unique_ptr<DisplayServer> StartDisplayServer(const std::string& kind);

}  // namespace marvend
