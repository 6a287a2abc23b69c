// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace marvend {

/// A server program started for the length of one test (a private X server, a private message
/// bus) that announces where it listens by writing one line to descriptor 3. `announcement()` is
/// that line, or empty when the program is not installed, does not start or says nothing within
/// five seconds. The server is ended when this object goes.
class AnnouncingServer {
  public:
    explicit AnnouncingServer(std::vector<std::string> arguments) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = 0;
        }
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        pollfd wait{fds[0], POLLIN, 0};
        char c = 0;
        while (pid_ != 0 && ::poll(&wait, 1, 5000) == 1 && ::read(fds[0], &c, 1) == 1 &&
               c != '\n') {
            announcement_ += c;
        }
        ::close(fds[0]);
    }
    ~AnnouncingServer() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    AnnouncingServer(const AnnouncingServer&) = delete;
    AnnouncingServer& operator=(const AnnouncingServer&) = delete;

    const std::string& announcement() const { return announcement_; }

  private:
    pid_t pid_ = 0;
    std::string announcement_;
};

}  // namespace marvend
