// SPDX-License-Identifier: MIT
#include "platform/launcher_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/argument_split.h"
#include "model/marvend_event.h"
#include "platform/launcher_target.h"

// Passed to posix_spawn so that the program inherits this process's environment.
extern char** environ;

namespace marvend {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    // AT_EACCESS checks with the effective user and group ids, as exec does.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

/// posix_spawn's attributes and file actions for one launch, released on every path.
class SpawnSetup {
  public:
    SpawnSetup() {
        ::posix_spawnattr_init(&attributes_);
        ::posix_spawn_file_actions_init(&actions_);
    }
    ~SpawnSetup() {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    /// 0 or the errno of the first step that failed.
    int Prepare(const std::string& workingDir, bool hidden) {
        // The child starts clean: no blocked or caught signals of ours, and a session of its
        // own, so that it is independent of this program and of its terminal.
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        // Each step runs only if every earlier one succeeded, so `error` holds the errno of the
        // first failure.
        int error = ::posix_spawnattr_setsigmask(&attributes_, &none);
        // With every signal in the default set, handlers installed here are reset to their default
        // action in the child.
        error = error != 0 ? error : ::posix_spawnattr_setsigdefault(&attributes_, &all);
        error = error != 0 ? error
                           : ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK |
                                                                          POSIX_SPAWN_SETSIGDEF |
                                                                          POSIX_SPAWN_SETSID);
        if (error == 0 && !workingDir.empty()) {
            // The chdir happens in the child. Its failure comes back as posix_spawn's error and is
            // mapped by SpawnErrorCode.
            error = ::posix_spawn_file_actions_addchdir_np(&actions_, workingDir.c_str());
        }
        if (error == 0 && hidden) {
            // In hidden mode stdin reads /dev/null, stdout writes to it, and stderr becomes a copy
            // of stdout.
            error = ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                                       O_RDONLY, 0);
            error = error != 0 ? error
                               : ::posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO,
                                                                    "/dev/null", O_WRONLY, 0);
            error = error != 0 ? error
                               : ::posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO,
                                                                    STDERR_FILENO);
        }
        // Nothing of ours beyond the standard streams leaks into the program.
        if (error == 0) {
            // Closes every descriptor from 3 upward in the child; 0 to 2 are kept.
            error = ::posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        }
        return error;
    }

    int Spawn(pid_t* pid, const std::string& path, const std::vector<std::string>& arguments) {
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (const std::string& argument : arguments) {
            // posix_spawn takes char* const[], so the const is cast away. The strings live in
            // `arguments`, which outlives the call.
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        return ::posix_spawn(pid, path.c_str(), &actions_, &attributes_, argv.data(), environ);
    }

  private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

}  // namespace

// Known errnos map to launch codes; any errno not listed gives kLaunchFileNotFound.
LaunchResult SpawnErrorCode(int error) {
    switch (error) {
        case ENOENT:
            return kLaunchFileNotFound;
        case ENOTDIR:
            return kLaunchPathNotFound;
        case EACCES:
        case EPERM:
            return kLaunchAccessDenied;
        case ENOMEM:
        case EAGAIN:
        case E2BIG:
        case EMFILE:
        case ENFILE:
            return kLaunchOutOfMemory;
        case ENOEXEC:
        case ELIBBAD:
        case EINVAL:
        case ETXTBSY:
            return kLaunchBadFormat;
        default:
            return kLaunchFileNotFound;
    }
}

PosixLauncher::PosixLauncher(ChildReaper& reaper, WindowShower* shower, std::string opener)
    : reaper_(reaper), shower_(shower), opener_(std::move(opener)) {}

LaunchResult PosixLauncher::LaunchCommandLine(const std::string& commandText,
                                              const std::string& workingDir,
                                              std::uint16_t showCommand) {
    // Checked before spawning, so a missing working directory always gives kLaunchPathNotFound.
    // The chdir's ENOENT in the child would otherwise map to file-not-found.
    if (!workingDir.empty() && !IsDirectory(workingDir)) {
        return kLaunchPathNotFound;
    }
    const CommandParts parts = SplitCommandText(commandText);
    const std::string searchPath = CurrentSearchPath();
    const LaunchTarget target = FindLaunchTarget(parts.program, workingDir, searchPath);
    std::string path;
    std::vector<std::string> arguments;
    switch (target.kind) {
        case LaunchTarget::Kind::Fail:
            return target.failure;
        case LaunchTarget::Kind::Run:
            path = target.path;
            arguments = SplitArguments(parts.parameters);
            // argv[0] is the program text as written, not the resolved path.
            arguments.insert(arguments.begin(), parts.program);
            break;
        // An opener name without a slash is looked up in PATH; one with a slash must be an
        // executable regular file. Anything else gives an empty path.
        case LaunchTarget::Kind::Open:
            // The opener takes the one document or URL; parameters have no place there.
            path = opener_.find('/') == std::string::npos ? FindInSearchPath(opener_, searchPath)
                   : IsExecutableFile(opener_)            ? opener_
                                                          : std::string();
            if (path.empty()) {
                return kLaunchNoAssociation;
            }
            // The opener receives only itself as argv[0] and the one target.
            arguments = {opener_, target.path};
            break;
    }

    SpawnSetup setup;
    // Only kShowHidden redirects the standard streams; every other show command leaves them
    // inherited.
    int error = setup.Prepare(workingDir, showCommand == kShowHidden);
    pid_t pid = 0;
    if (error == 0) {
        error = setup.Spawn(&pid, path, arguments);
    }
    // `error` holds the first failure of Prepare or Spawn, both as errno values.
    if (error != 0) {
        return SpawnErrorCode(error);
    }
    // The child is adopted only after a successful spawn, so the reaper waits only on pids that
    // exist.
    reaper_.Adopt(pid);
    if (shower_ != nullptr) {
        // Applied after adoption with the new pid. With no shower the show command is ignored.
        shower_->ApplyShowCommand(pid, showCommand);
    }
    return kLaunchStarted;
}

}  // namespace marvend
