// SPDX-License-Identifier: MIT
#include "share/sshfs_share.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

// environ is handed to posix_spawn, so each child gets this process's environment, PATH and HOME
// included.
extern char** environ;

namespace marvend {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSshd = "/usr/sbin/sshd";

bool IsExecutable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

/// The first executable called `name` on PATH; empty when there is none.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    // With PATH unset the search falls back to /usr/bin, then /bin; empty entries are skipped
    // rather than taken as the current folder.
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && IsExecutable(candidate)) {
            return candidate;
        }
    }
    return {};
}

/// Starts `argv` with no standard input and its output appended to `logPath`; -1 on failure.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& logPath) {
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input is /dev/null, so a child that asks for input, such as a passphrase prompt,
    // reads end of file instead of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0600);
    // The dup2 comes after descriptor 1 is opened on the log, so standard error lands in the same
    // appended file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // posix_spawn does no PATH search: args[0] must be a full path, as FindOnPath and kSshd give;
    // an empty path makes the spawn fail and -1 is returned.
    const int result = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

/// Runs `argv` to its end; true when it exits with 0.
bool Run(const std::vector<std::string>& argv, const std::string& logPath) {
    const pid_t pid = Spawn(argv, logPath);
    int status = 0;
    // A failed spawn, a death by signal and a nonzero exit all give false.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

bool HasExited(pid_t pid) {
    int status = 0;
    // Reaps the child once it has ended; after that, waitpid no longer finds it and this returns
    // false.
    return ::waitpid(pid, &status, WNOHANG) == pid;
}

// SIGCONT goes before SIGTERM because a stopped process acts on SIGTERM only once continued; it
// then gets 100 polls of 20 ms, two seconds, before SIGKILL and a blocking wait.
void EndChild(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    ::kill(pid, SIGCONT);
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (HasExited(pid)) {
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

/// A loopback port nobody listens on now.
int FreePort() {
    // Binding to port 0 lets the kernel pick a free port, read back with getsockname; the socket
    // is closed before sshd binds it, so the port can be taken meanwhile, and StartServer retries.
    // Returns 0 when a step fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return port;
}

// A successful connect is taken as the sign that sshd is listening.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return connected;
}

/// Whether a file system is mounted at `path`, read from the mount table so that a mount whose
/// server hangs cannot hold the look.
bool IsMounted(const std::string& path) {
    // Only the mount table is read, never the mount itself; the fifth field of each line is the
    // mount point.
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == path) {
            return true;
        }
    }
    return false;
}

/// Whether the file system mounted at `path` answers: its root's status comes from the server, on
/// a device other than the folder's it is mounted on.
bool Answers(const std::string& path) {
    // Before sshfs is ready the path is still the plain folder, whose device equals its parent's,
    // so this is false; once the FUSE root answers, the devices differ.
    struct stat root {};
    struct stat parent {};
    return ::stat(path.c_str(), &root) == 0 && ::stat((path + "/..").c_str(), &parent) == 0 &&
           root.st_dev != parent.st_dev;
}

std::string UserName() {
    const passwd* entry = ::getpwuid(::getuid());
    // With no passwd entry for the user, "root" is used.
    return entry != nullptr ? entry->pw_name : "root";
}

std::string LogTail(const std::string& path) {
    const std::string text = TempDir::ReadFile(path);
    // Only the last 600 characters go into an error or skip message.
    return text.size() > 600 ? text.substr(text.size() - 600) : text;
}

}  // namespace

// Checks in order the sshd binary, sshfs and ssh-keygen on PATH, then /dev/fuse; any of these
// missing returns null with skipReason set, which the tests turn into a skip.
std::unique_ptr<SshfsShare> SshfsShare::Start(std::string& skipReason) {
    if (!IsExecutable(kSshd) || FindOnPath("sshfs").empty() || FindOnPath("ssh-keygen").empty()) {
        skipReason = "sshd or sshfs is not installed (scripts/install-deps.sh installs them)";
        return nullptr;
    }
    // Opening /dev/fuse read-write shows the device exists and this user may use it; it is closed
    // at once.
    const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (fuse < 0) {
        skipReason = "FUSE is not available here (/dev/fuse cannot be opened)";
        return nullptr;
    }
    ::close(fuse);
    std::unique_ptr<SshfsShare> share(new SshfsShare());
    if (!share->StartServer(skipReason)) {
        skipReason = "the test's own sshd did not start: " + skipReason;
        return nullptr;
    }
    return share;
}

bool SshfsShare::StartServer(std::string& error) {
    const std::string& dir = dir_.path();
    folder_ = dir + "/served";
    ::mkdir(folder_.c_str(), 0700);
    const std::string log = dir + "/setup.log";
    clientKey_ = dir + "/client_key";
    // Both keys get an empty passphrase (-N ""), so sshfs with BatchMode logs in without a prompt.
    if (!Run({FindOnPath("ssh-keygen"), "-q", "-t", "ed25519", "-N", "", "-f", dir + "/host_key"},
             log) ||
        !Run({FindOnPath("ssh-keygen"), "-q", "-t", "ed25519", "-N", "", "-f", clientKey_}, log)) {
        error = "ssh-keygen failed: " + LogTail(log);
        return false;
    }
    // The client's public key becomes the only authorized key.
    std::ofstream(dir + "/authorized_keys") << TempDir::ReadFile(clientKey_ + ".pub");
    // sshd run as root wants its privilege separation folder.
    if (::geteuid() == 0) {
        ::mkdir("/run/sshd", 0755);
    }
    // Three attempts, each on a fresh port, since the port FreePort found may be taken before sshd
    // binds it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = FreePort();
        std::ofstream(dir + "/sshd_config")
            << "Port " << port_ << "\nListenAddress 127.0.0.1\nHostKey " << dir
            << "/host_key\nPidFile none\nAuthorizedKeysFile " << dir
            << "/authorized_keys\nStrictModes no\nUsePAM no\nPasswordAuthentication no\n"
               "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
               "PermitRootLogin prohibit-password\nAllowUsers "
            << UserName() << "\nSubsystem sftp internal-sftp\nLogLevel ERROR\n";
        // -D keeps sshd in the foreground, so the spawned pid is the server EndChild ends; -e
        // sends its log to standard error, and so to sshd.log.
        sshd_ = Spawn({kSshd, "-D", "-e", "-f", dir + "/sshd_config"}, dir + "/sshd.log");
        // Up to 250 polls of 20 ms, five seconds; an sshd that exits ends the attempt early.
        for (int i = 0; i < 250 && sshd_ > 0; ++i) {
            if (Accepts(port_)) {
                return true;
            }
            if (HasExited(sshd_)) {
                sshd_ = -1;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        EndChild(sshd_);
        sshd_ = -1;
    }
    // After three failed attempts the error is the tail of sshd's log.
    error = LogTail(dir + "/sshd.log");
    return false;
}

// The mounts are ended before sshd, so each sshfs is unmounted while its server still answers.
SshfsShare::~SshfsShare() {
    for (auto& mount : mounts_) {
        EndSshfs(mount);
    }
    EndChild(sshd_);
}

std::string SshfsShare::Mount(std::string& error, const std::string& options) {
    MountProcess mount;
    // Mount points are numbered by the count of stored mounts, giving mount1, mount2 and so on; a
    // failed mount is not stored, so the next call reuses its name.
    mount.mountPoint = dir_.path() + "/mount" + std::to_string(mounts_.size() + 1);
    mount.options = options;
    ::mkdir(mount.mountPoint.c_str(), 0700);
    if (!StartSshfs(mount, error)) {
        return {};
    }
    // A copy of the record is kept only after a successful start; Stop, Continue, Kill and Remount
    // find it by mount point.
    mounts_.push_back(mount);
    return mount.mountPoint;
}

bool SshfsShare::Remount(const std::string& mountPoint, std::string& error) {
    MountProcess* mount = Find(mountPoint);
    if (mount == nullptr) {
        error = "no such mount";
        return false;
    }
    // The same mount point and options are used again; after Kill the pid is already -1, so
    // EndSshfs returns at once.
    EndSshfs(*mount);
    return StartSshfs(*mount, error);
}

bool SshfsShare::StartSshfs(MountProcess& mount, std::string& error) {
    // The options name the client key, turn off host key checks with an empty known hosts file and
    // forbid prompts; a mount's own options, such as kNoCaching, are appended.
    std::string options = "port=" + std::to_string(port_) + ",IdentityFile=" + clientKey_ +
                          ",StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes,"
                          "LogLevel=ERROR";
    if (!mount.options.empty()) {
        options += "," + mount.options;
    }
    const std::string log = mount.mountPoint + ".log";
    // -f keeps sshfs in the foreground, so mount.pid is the daemon that Stop freezes and Kill
    // kills.
    mount.pid = Spawn({FindOnPath("sshfs"), "-f", "-o", options,
                       UserName() + "@127.0.0.1:" + folder_, mount.mountPoint},
                      log);
    mount.stopped = false;
    // Mounted and answering: the first calls on a fresh mount wait for its session, which takes a
    // second or more on a busy machine, and a test's first call is not meant to pay for that.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Polls every 20 ms for up to 20 seconds until the mount is both in the table and answering,
    // stopping early when sshfs exits.
    while (mount.pid > 0 && std::chrono::steady_clock::now() < deadline) {
        if (IsMounted(mount.mountPoint) && Answers(mount.mountPoint)) {
            return true;
        }
        if (HasExited(mount.pid)) {
            mount.pid = -1;
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    // On failure the child is ended and the pid set to -1, so later Stop or Kill calls do nothing.
    error = "sshfs did not mount " + mount.mountPoint + ": " + LogTail(log);
    EndChild(mount.pid);
    mount.pid = -1;
    return false;
}

SshfsShare::MountProcess* SshfsShare::Find(const std::string& mountPoint) {
    for (auto& mount : mounts_) {
        if (mount.mountPoint == mountPoint) {
            return &mount;
        }
    }
    return nullptr;
}

void SshfsShare::Stop(const std::string& mountPoint) {
    // SIGSTOP freezes the daemon without unmounting, so calls on the mount hang until Continue; a
    // missing mount or dead pid is ignored.
    if (MountProcess* mount = Find(mountPoint); mount != nullptr && mount->pid > 0) {
        ::kill(mount->pid, SIGSTOP);
        mount->stopped = true;
    }
}

void SshfsShare::Continue(const std::string& mountPoint) {
    if (MountProcess* mount = Find(mountPoint); mount != nullptr && mount->pid > 0) {
        ::kill(mount->pid, SIGCONT);
        mount->stopped = false;
    }
}

// The daemon is killed and reaped, then the dead mount is lazily detached (-z), so Remount can
// mount the same path again; fusermount's output goes to the mount's log.
void SshfsShare::Kill(const std::string& mountPoint) {
    MountProcess* mount = Find(mountPoint);
    if (mount == nullptr || mount->pid <= 0) {
        return;
    }
    ::kill(mount->pid, SIGKILL);
    ::waitpid(mount->pid, nullptr, 0);
    mount->pid = -1;
    Run({FindOnPath("fusermount3"), "-u", "-z", mount->mountPoint}, mount->mountPoint + ".log");
}

void SshfsShare::EndSshfs(MountProcess& mount) {
    if (mount.pid <= 0) {
        return;
    }
    // Continued first: a stopped daemon could not answer the unmount.
    ::kill(mount.pid, SIGCONT);
    // The lazy unmount detaches the path even while files on it are still open.
    Run({FindOnPath("fusermount3"), "-u", "-z", mount.mountPoint}, mount.mountPoint + ".log");
    EndChild(mount.pid);
    mount.pid = -1;
}

}  // namespace marvend
