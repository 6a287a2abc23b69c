// SPDX-License-Identifier: MIT
// Cost of planning a whole day's catch-up (1440 missed minutes) over schedules of several sizes:
// the walk a wake after a night's sleep does before the first late item runs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "engine/catch_up.h"

namespace marvend {
namespace {

void PinZone() {
    setenv("TZ", "PST8PDT", 1);
    tzset();
}

// Half daily items at spread times, a quarter repeating in windows, a quarter one-day items on
// another date (never due): most items leave the walk early, the one-day ones walk all of it.
MarvendEventList MakeList(int size) {
    MarvendEventList list;
    for (int i = 0; i < size; ++i) {
        const int minuteOfDay = (i * 37) % (24 * 60);
        const CalendarTime start = FromLocal(1993, 3, 1, minuteOfDay / 60, minuteOfDay % 60, 0);
        if (i % 4 < 2) {
            list.AddItem(std::make_unique<MarvendEvent>(start, 0, 0, start, 1, 0, kShowNormal, 0x7F,
                                                        "daily", ""));
        } else if (i % 4 == 2) {
            list.AddItem(std::make_unique<MarvendEvent>(start, 1, 15, AddSpan(start, 7200), 1, 0,
                                                        kShowNormal, 0x7F, "repeat", ""));
        } else {
            list.AddItem(std::make_unique<MarvendEvent>(start, 0, 0, start, 0, 0, kShowNormal, 0,
                                                        "once", ""));
        }
    }
    return list;
}

void BM_PlanCatchUpOneDay(benchmark::State& state) {
    PinZone();
    const MarvendEventList list = MakeList(static_cast<int>(state.range(0)));
    const CalendarTime now = FromLocal(1993, 3, 5, 9, 0, 0);
    const MissedSpan span = MissedMinutes(now - 2 * 86400, now, kCatchUpMinutesMax);
    std::size_t planned = 0;
    for (auto _ : state) {
        const auto plan = PlanCatchUp(list, nullptr, span);
        planned = plan.size();
        benchmark::DoNotOptimize(planned);
    }
    state.counters["planned"] = static_cast<double>(planned);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanCatchUpOneDay)->Arg(10)->Arg(1000)->Arg(32762)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
