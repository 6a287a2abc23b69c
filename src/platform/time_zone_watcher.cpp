// SPDX-License-Identifier: MIT
#include "platform/time_zone_watcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <cstdlib>
#include <filesystem>

namespace marvend {

// seen_ is declared after zoneFile_ and so is initialised after it, letting Identity read the path
// here; the first Check compares against the zone found at construction.
TimeZoneWatcher::TimeZoneWatcher(std::string zoneFile, QObject* parent)
    : QObject(parent), zoneFile_(std::move(zoneFile)), seen_(Identity()) {
    // The link is replaced, not written: its directory is what reports the change.
    const std::filesystem::path directory = std::filesystem::path(zoneFile_).parent_path();
    watcher_.addPath(QString::fromStdString(directory.string()));
    watcher_.addPath(QString::fromStdString(zoneFile_));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TimeZoneWatcher::Check);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &TimeZoneWatcher::Check);
}

// Builds "TZ=value|target|dev:ino:size:mtime"; an unset TZ or a file that is no link leaves its
// part empty, and a failed stat drops the last part.
std::string TimeZoneWatcher::Identity() const {
    std::string identity;
    if (const char* tz = std::getenv("TZ")) {
        identity += "TZ=";
        identity += tz;
    }
    char target[4096];
    // readlink writes no terminating NUL, so only `length` bytes are appended.
    const ssize_t length = ::readlink(zoneFile_.c_str(), target, sizeof target);
    identity += '|';
    if (length > 0) {
        identity.append(target, static_cast<std::size_t>(length));
    }
    struct stat info {};
    if (::stat(zoneFile_.c_str(), &info) == 0) {
        identity += '|' + std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
                    std::to_string(info.st_size) + ':' + std::to_string(info.st_mtime);
    }
    return identity;
}

void TimeZoneWatcher::Check() {
    // A file replaced by a rename drops out of the watch; watch it again.
    if (!watcher_.files().contains(QString::fromStdString(zoneFile_))) {
        watcher_.addPath(QString::fromStdString(zoneFile_));
    }
    // Any change in the watched directory lands here; an unrelated change yields the same identity
    // and emits nothing.
    std::string now = Identity();
    if (now == seen_) {
        return;
    }
    seen_ = std::move(now);
    emit zoneChanged();
}

}  // namespace marvend
