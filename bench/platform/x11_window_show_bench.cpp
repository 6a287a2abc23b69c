// SPDX-License-Identifier: MIT
// The cost of watching many pending show-mode launches through one X connection: what the
// launching caller pays per launch, and what the watch costs in processor time while 1,000
// launches are pending on a display with some windows. Needs an X display, for example
// `xvfb-run -a build/bench/x11_window_show_bench`.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "model/marvend_event.h"
#include "platform/x11_window_show.h"

namespace marvend {
namespace {

constexpr int kPending = 1000;
constexpr int kWindows = 50;
constexpr pid_t kFirstPid = 4000000;  // above any real pid: no window matches

bool HaveDisplay(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no X display; run under xvfb-run");
        return false;
    }
    return true;
}

/// Some mapped top-level windows carrying process ids, as a desktop has.
class SomeWindows {
  public:
    SomeWindows() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        const char name[] = "_NET_WM_PID";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, sizeof name - 1, name), nullptr);
        for (std::uint32_t i = 0; i < kWindows && atom != nullptr; ++i) {
            const xcb_window_t window = xcb_generate_id(connection_);
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 20, 20,
                              0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            const std::uint32_t pid = 100 + i;
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom->atom,
                                XCB_ATOM_CARDINAL, 32, 1, &pid);
            xcb_map_window(connection_, window);
        }
        std::free(atom);
        // A round trip: the windows exist before the measuring starts.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~SomeWindows() { xcb_disconnect(connection_); }
    SomeWindows(const SomeWindows&) = delete;
    SomeWindows& operator=(const SomeWindows&) = delete;

  private:
    xcb_connection_t* connection_;
};

// One launch's cost to its caller while 1,000 others are pending.
void BM_ShowCommandCallWith1000Pending(benchmark::State& state) {
    if (!HaveDisplay(state)) {
        return;
    }
    const SomeWindows windows;
    X11WindowShower shower({}, std::chrono::hours(1));
    for (pid_t pid = kFirstPid; pid < kFirstPid + kPending; ++pid) {
        shower.ApplyShowCommand(pid, kShowHidden);
    }
    pid_t pid = kFirstPid;
    for (auto _ : state) {
        shower.ApplyShowCommand(pid, kShowHidden);  // replaces a pending launch: 1,000 stay
        pid = pid + 1 < kFirstPid + kPending ? pid + 1 : kFirstPid;
    }
}
BENCHMARK(BM_ShowCommandCallWith1000Pending)->Unit(benchmark::kMicrosecond);

// Processor time of the whole process per second of watching 1,000 pending launches (the watch
// looks at the windows ten times a second).
void BM_WatchCpuPerSecondWith1000Pending(benchmark::State& state) {
    if (!HaveDisplay(state)) {
        return;
    }
    const SomeWindows windows;
    X11WindowShower shower({}, std::chrono::hours(1));
    for (pid_t pid = kFirstPid; pid < kFirstPid + kPending; ++pid) {
        shower.ApplyShowCommand(pid, kShowHidden);
    }
    for (auto _ : state) {
        timespec before{};
        timespec after{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
        state.SetIterationTime(static_cast<double>(after.tv_sec - before.tv_sec) +
                               static_cast<double>(after.tv_nsec - before.tv_nsec) / 1e9);
    }
}
BENCHMARK(BM_WatchCpuPerSecondWith1000Pending)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
