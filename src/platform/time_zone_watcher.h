// SPDX-License-Identifier: MIT
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <string>

namespace marvend {

/// Tells when the machine's time zone changed: `timedatectl set-timezone` (or a laptop's zone
/// service) replaces the /etc/localtime link, which a watch on /etc sees at once. The zone is
/// known by the TZ value, the link's target and the zone file's identity together.
class TimeZoneWatcher final : public QObject {
    Q_OBJECT
  public:
    /// `zoneFile` is /etc/localtime but for tests.
    explicit TimeZoneWatcher(std::string zoneFile = "/etc/localtime", QObject* parent = nullptr);

    /// Looks again; emits zoneChanged when the zone is not the one seen last.
    void Check();

  signals:
    void zoneChanged();

  private:
    std::string Identity() const;

    std::string zoneFile_;
    std::string seen_;
    QFileSystemWatcher watcher_;
};

}  // namespace marvend
