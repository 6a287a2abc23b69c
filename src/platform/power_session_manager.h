// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

#include "engine/power.h"

namespace marvend {

/// Ends the session and restarts the computer the way the desktop's own Log Out and Restart do,
/// so that every program is asked and may save: GNOME's, KDE's or Xfce's session manager on the
/// session bus, whichever is running, in that order. Where none is running or none agrees, the
/// request goes to `fallback` (logind), whose end of session gives programs no chance to save.
class SessionManagerPower final : public Power {
  public:
    /// The session bus, connected at the first request.
    explicit SessionManagerPower(Power& fallback);
    /// A given bus, so that tests can run stand-in session managers on a private one.
    SessionManagerPower(QDBusConnection bus, Power& fallback);

    PowerResult EndSession() override;
    PowerResult Reboot() override;

  private:
    enum class Request { EndSession, Reboot };
    PowerResult Ask(Request request);
    QDBusConnection& Bus();

    std::optional<QDBusConnection> bus_;
    Power& fallback_;
};

}  // namespace marvend
