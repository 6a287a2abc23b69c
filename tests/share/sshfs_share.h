// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace marvend {

/// A folder served over SFTP by an sshd of the test's own (loopback, a free port, keys made for
/// the run) and mounted with sshfs as many times as the test asks: each mount is one workstation's
/// view of a network share. Each sshfs runs in the foreground as a child of the test, so the test
/// can stop, continue or kill one share without touching the others.
///
/// Everything is taken down when the object goes: stopped mounts are continued, every mount is
/// unmounted (lazily, so a busy one cannot hold the test) and every child ended.
class SshfsShare {
  public:
    /// Starts the server. Null, with the reason in `skipReason`, where sshd, sshfs or FUSE is not
    /// available or the server does not come up.
    static std::unique_ptr<SshfsShare> Start(std::string& skipReason);
    ~SshfsShare();
    SshfsShare(const SshfsShare&) = delete;
    SshfsShare& operator=(const SshfsShare&) = delete;

    /// The served folder, as seen by the server (a local path).
    const std::string& folder() const { return folder_; }

    /// Mounts the served folder at a new mount point and returns its path once the mount answers;
    /// empty (with the reason in `error`) when it does not within 20 seconds. `options` go to
    /// sshfs's -o.
    std::string Mount(std::string& error, const std::string& options = {});
    /// Mounts again at `mountPoint` after Kill: a fresh mount (new device) at the same path,
    /// answering when this returns true.
    bool Remount(const std::string& mountPoint, std::string& error);

    /// SIGSTOP / SIGCONT of the sshfs process behind `mountPoint`: while stopped, every call on
    /// the mount blocks, as on a hung share.
    void Stop(const std::string& mountPoint);
    void Continue(const std::string& mountPoint);
    /// SIGKILL of the sshfs process behind `mountPoint`, then a lazy unmount: calls on the path
    /// fail until it is mounted again.
    void Kill(const std::string& mountPoint);

  private:
    struct MountProcess {
        std::string mountPoint;
        std::string options;
        pid_t pid = -1;
        bool stopped = false;
    };

    SshfsShare() = default;
    bool StartServer(std::string& error);
    bool StartSshfs(MountProcess& mount, std::string& error);
    MountProcess* Find(const std::string& mountPoint);
    void EndSshfs(MountProcess& mount);

    TempDir dir_;
    std::string folder_;
    std::string clientKey_;
    int port_ = 0;
    pid_t sshd_ = -1;
    std::vector<MountProcess> mounts_;
};

}  // namespace marvend
