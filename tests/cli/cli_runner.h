// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace marvend {

/// What one run of the built marvend-cli printed and how it ended.
struct CliRun {
    int status = -1;  ///< the exit status; -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs the built marvend-cli with these arguments, `input` as its standard input and the test's
/// environment plus `extraEnv` ("NAME=value"). The child runs in a session of its own, without a
/// controlling terminal, so a password is never asked on the tester's terminal.
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& input = {},
                     const std::vector<std::string>& extraEnv = {}) {
    TempDir io;
    const std::string inPath = io / "stdin";
    const std::string outPath = io / "stdout";
    const std::string errPath = io / "stderr";
    std::ofstream(inPath, std::ios::binary) << input;

    std::vector<std::string> argStrings = {MARVEND_CLI_PATH};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argStrings) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        envStrings.emplace_back(*e);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp;
    for (auto& entry : envStrings) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    CliRun run;
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0) {
        int wstatus = 0;
        while (waitpid(child, &wstatus, 0) < 0) {
        }
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    run.out = TempDir::ReadFile(outPath);
    run.err = TempDir::ReadFile(errPath);
    return run;
}

/// Writes bytes to a file.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace marvend
