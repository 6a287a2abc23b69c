// SPDX-License-Identifier: MIT
// Cost of `marvend-cli next` over the largest schedule a file can hold, looking one year ahead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "cli/next_firings.h"

namespace marvend {
namespace {

constexpr int kMaxFileItems = 32762;

void PinZone() {
    setenv("TZ", "PST8PDT", 1);
    tzset();
}

enum class Mix { Varied, NeverFiring };

// Varied: a quarter each of past one-day items, weekly items without weekdays (both never fire, so
// every day of the year is looked at for them), monthly items on the 31st repeating every minute,
// and daily items repeating every 7 minutes. NeverFiring: only the first two kinds.
MarvendEventList MakeList(Mix mix) {
    MarvendEventList list;
    for (int i = 0; i < kMaxFileItems; ++i) {
        const int minuteOfDay = (i * 37) % (24 * 60);
        const CalendarTime start =
            FromLocal(2025, 1, 1 + i % 28, minuteOfDay / 60, minuteOfDay % 60, 0);
        const int kind = mix == Mix::NeverFiring ? i % 2 : i % 4;
        EventFields fields;
        fields.start = start;
        fields.until = FromLocal(2025, 1, 1, 23, 59, 0);
        fields.text = "item " + std::to_string(i);
        switch (kind) {
            case 0:  // one day, in the past
                break;
            case 1:  // weekly without weekdays
                fields.repeatMode = 1;
                break;
            case 2:  // monthly on the 31st, every minute
                fields.start = FromLocal(2025, 1, 31, minuteOfDay / 60, minuteOfDay % 60, 0);
                fields.repeatMode = 2;
                fields.repeatEvery = 1;
                fields.repeatMinutes = 1;
                break;
            default:  // every day, every 7 minutes
                fields.repeatMode = 1;
                fields.weekdays = 0x7F;
                fields.repeatEvery = 1;
                fields.repeatMinutes = 7;
                break;
        }
        list.AddItem(std::make_unique<MarvendEvent>(std::move(fields)));
    }
    return list;
}

void BM_NextFirings(benchmark::State& state, Mix mix) {
    PinZone();
    const MarvendEventList list = MakeList(mix);
    const CalendarTime from = FromLocal(2026, 2, 1, 9, 30, 0);
    const auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(NextFirings(list, from, OneYearAfter(from), count));
    }
    state.SetItemsProcessed(state.iterations() * kMaxFileItems);
}

BENCHMARK_CAPTURE(BM_NextFirings, Varied, Mix::Varied)
    ->Arg(10)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NextFirings, NeverFiring, Mix::NeverFiring)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
