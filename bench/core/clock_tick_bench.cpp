// SPDX-License-Identifier: MIT
// Cost of a clock tick: the frequent tick that finds its minute already handled, and the tick of a
// new minute over the largest private schedule, whose pass fires and removes one item and so
// refills the private list box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "app/clock_tick.h"
#include "core/quiet_ui_host.h"

namespace marvend {
namespace {

constexpr int kMaxFileItems = 32762;

class IdleExecutor final : public ItemExecutor {
  public:
    void CarryOut(const MarvendEvent&, CalendarTime, bool) override {}
};

class SettableClock final : public Clock {
  public:
    CalendarTime Now() const override { return now; }
    CalendarTime now = 0;
};

void PinZone() {
    setenv("TZ", "PST8PDT", 1);
    tzset();
}

void BM_TickInAHandledMinute(benchmark::State& state) {
    PinZone();
    MainWindowState window;
    QuietHost host;
    SettableClock clock;
    IdleExecutor executor;
    ClockTick tick(window, host, clock);
    tick.Attach(&executor, nullptr);
    clock.now = FromLocal(1993, 7, 4, 10, 0, 5);
    window.lastTick = FromLocal(1993, 7, 4, 10, 0, 0);
    for (auto _ : state) {
        tick.OnClockTick();
    }
}
BENCHMARK(BM_TickInAHandledMinute);

void BM_NewMinuteRemovesOneOfTheLargestSchedule(benchmark::State& state) {
    PinZone();
    MainWindowState window;
    window.deleteAfterExecute = true;
    QuietHost host;
    SettableClock clock;
    IdleExecutor executor;
    ClockTick tick(window, host, clock);
    tick.Attach(&executor, nullptr);
    const CalendarTime minute = FromLocal(1993, 7, 4, 10, 1, 0);
    for (int i = 0; i < kMaxFileItems - 1; ++i) {
        const CalendarTime start = FromLocal(1993, 3, 1 + i % 28, (i / 60) % 24, i % 60, 0);
        window.privateList.AddItem(
            std::make_unique<MarvendEvent>(start, 0, 0, start, 0, 0, kShowNormal, 0, "once", ""));
    }
    for (auto _ : state) {
        state.PauseTiming();
        window.privateList.AddItem(
            std::make_unique<MarvendEvent>(minute, 0, 0, minute, 0, 0, kShowNormal, 0, "due", ""));
        window.lastTick = FromLocal(1993, 7, 4, 10, 0, 0);
        clock.now = minute;
        state.ResumeTiming();
        tick.OnClockTick();
    }
    state.counters["lines"] = window.privateListBox.GetCount();
}
BENCHMARK(BM_NewMinuteRemovesOneOfTheLargestSchedule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
