// SPDX-License-Identifier: MIT
// Cost of one due pass over the largest schedule a file can hold, and of adding an item to it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/due_pass.h"

namespace marvend {
namespace {

constexpr int kMaxFileItems = 32762;

class CountingExecutor : public ItemExecutor {
  public:
    void CarryOut(const MarvendEvent&, CalendarTime, bool) override { ++count; }
    long count = 0;
};

void PinZone() {
    setenv("TZ", "PST8PDT", 1);
    tzset();
}

// A third repeating (weekly, every 7 minutes in a window that is over by the benchmark's minute),
// the rest one-day items on other days; none is due at `Now`.
MarvendEventList MakeList() {
    MarvendEventList list;
    for (int i = 0; i < kMaxFileItems; ++i) {
        const int minuteOfDay = (i * 37) % (8 * 60);  // all before 08:00
        const CalendarTime start =
            FromLocal(1993, 3, 1 + i % 4, minuteOfDay / 60, minuteOfDay % 60, 0);
        if (i % 3 == 0) {
            list.AddItem(std::make_unique<MarvendEvent>(start, 1, 7, AddSpan(start, 1800), 1, 0,
                                                        kShowNormal, 0x7F, "repeat", ""));
        } else {
            list.AddItem(std::make_unique<MarvendEvent>(start, 0, 0, start, 0, 0, kShowNormal, 0,
                                                        "once", ""));
        }
    }
    return list;
}

const CalendarTime kNow = FromLocal(1993, 3, 5, 21, 7, 0);

void BM_RunDuePassMaxListNoneDue(benchmark::State& state) {
    PinZone();
    MarvendEventList list = MakeList();
    CountingExecutor executor;
    CalendarTime now = kNow;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunDuePass(list, now, false, true, executor));
        now = AddSpan(now, 60) > FromLocal(1993, 3, 5, 23, 0, 0) ? kNow : AddSpan(now, 60);
    }
    if (executor.count != 0) {
        state.SkipWithError("an item fired");
    }
    state.SetItemsProcessed(state.iterations() * kMaxFileItems);
}
BENCHMARK(BM_RunDuePassMaxListNoneDue)->Unit(benchmark::kMillisecond);

// The same walk over times that are already broken down: the floor a pass can reach.
void BM_RunDuePassMaxListReference(benchmark::State& state) {
    PinZone();
    struct Broken {
        LocalTimeParts start, until;
        bool repeat;
        int every;
    };
    std::vector<Broken> items;
    MarvendEventList list = MakeList();
    for (const auto& item : list) {
        items.push_back({*ToLocal(item->m_start), *ToLocal(item->m_until), item->m_repeatEvery != 0,
                         item->m_repeatMinutes});
    }
    const LocalTimeParts now = *ToLocal(kNow);
    for (auto _ : state) {
        long due = 0;
        for (const auto& b : items) {
            const bool day = b.repeat ? true
                                      : b.start.day == now.day && b.start.month == now.month &&
                                            b.start.year == now.year;
            if (!day) {
                continue;
            }
            const int n = now.hour * 60 + now.minute;
            const int s = b.start.hour * 60 + b.start.minute;
            const int u = b.until.hour * 60 + b.until.minute;
            due += b.repeat ? (n >= s && n <= u && (n - s) % b.every == 0) : n == s;
        }
        benchmark::DoNotOptimize(due);
    }
    state.SetItemsProcessed(state.iterations() * kMaxFileItems);
}
BENCHMARK(BM_RunDuePassMaxListReference)->Unit(benchmark::kMillisecond);

void BM_AddItemToFullestList(benchmark::State& state) {
    MarvendEventList list;
    for (int i = 0; i < kMaxFileItems - 1; ++i) {
        list.AddItem(std::make_unique<MarvendEvent>());
    }
    for (auto _ : state) {
        const int id = list.AddItem(std::make_unique<MarvendEvent>());
        state.PauseTiming();
        list.DeleteItem(id);
        state.ResumeTiming();
    }
}
// The untimed clean-up walks the whole list, so a fixed number of rounds keeps the run short.
BENCHMARK(BM_AddItemToFullestList)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
