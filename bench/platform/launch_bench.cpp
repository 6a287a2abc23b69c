// SPDX-License-Identifier: MIT
// The cost of starting a small program through the launcher, beside the bare system calls.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

#include "model/marvend_event.h"
#include "platform/launcher_posix.h"

extern char** environ;

namespace marvend {
namespace {

// Each launch is timed until the reaper has collected the program, so that the work matches the
// reference's spawn and wait and no launch competes with the one before it.
void LaunchRepeatedly(benchmark::State& state, const std::string& commandText) {
    ChildReaper reaper;
    PosixLauncher launcher(reaper, nullptr);
    for (auto _ : state) {
        const LaunchResult result = launcher.LaunchCommandLine(commandText, "/", kShowNormal);
        if (!LaunchSucceeded(result) || !reaper.WaitForAll(std::chrono::seconds(10))) {
            state.SkipWithError("launch failed");
            break;
        }
    }
}

// What the caller waits for: the launch call alone, the program's run and collection untimed.
void BM_LaunchCommandLineCallOnly(benchmark::State& state) {
    ChildReaper reaper;
    PosixLauncher launcher(reaper, nullptr);
    for (auto _ : state) {
        const LaunchResult result =
            launcher.LaunchCommandLine("/bin/true --an argument 'and another'", "/", kShowNormal);
        state.PauseTiming();
        if (!LaunchSucceeded(result) || !reaper.WaitForAll(std::chrono::seconds(10))) {
            state.SkipWithError("launch failed");
            break;
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LaunchCommandLineCallOnly)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LaunchCommandLineByPath(benchmark::State& state) {
    LaunchRepeatedly(state, "/bin/true --an argument 'and another'");
}
BENCHMARK(BM_LaunchCommandLineByPath)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_LaunchCommandLineByName(benchmark::State& state) {
    LaunchRepeatedly(state, "true --an argument 'and another'");
}
BENCHMARK(BM_LaunchCommandLineByName)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reference: the same program started with posix_spawn and collected with waitpid.
void BM_PosixSpawnWaitpidReference(benchmark::State& state) {
    char program[] = "/bin/true";
    char a1[] = "--an";
    char a2[] = "argument";
    char a3[] = "and another";
    char* argv[] = {program, a1, a2, a3, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (::posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn failed");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_PosixSpawnWaitpidReference)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
