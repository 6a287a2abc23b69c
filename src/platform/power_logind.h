// SPDX-License-Identifier: MIT
#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

#include "engine/power.h"
#include "platform/power_session_manager.h"

namespace marvend {

/// Ends the session and restarts the computer through systemd-logind on the system bus. The
/// reboot is interactive, so that the desktop may ask for a password where policy wants one.
class LogindPower final : public Power {
  public:
    /// logind on the system bus, connected at the first request.
    LogindPower();
    /// A given bus and service name, so that tests can point it at a stand-in service.
    LogindPower(QDBusConnection bus, QString service);

    /// Terminates this program's login session ($XDG_SESSION_ID, else the session this process
    /// belongs to).
    PowerResult EndSession() override;
    PowerResult Reboot() override;

  private:
    QDBusConnection& Bus();

    std::optional<QDBusConnection> bus_;
    QString service_;
};

/// The Power the program uses: the commands of the RestartCommand and RebootCommand settings
/// when they are set, otherwise the desktop's session manager with logind as the last resort.
class SystemPower final : public Power {
  public:
    SystemPower(Launcher& launcher, std::string restartCommand, std::string rebootCommand);

    PowerResult EndSession() override { return overridden_.EndSession(); }
    PowerResult Reboot() override { return overridden_.Reboot(); }

  private:
    LogindPower logind_;
    SessionManagerPower sessionManagers_;
    CommandOverridePower overridden_;
};

}  // namespace marvend
