// SPDX-License-Identifier: MIT
// Refilling a schedule list box, as the tick does after the due pass removed items and as a time
// format change does for both lists: every item's display line, sorted into the model.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "model/display_line.h"

namespace marvend {
namespace {

MarvendEventList MakeList(int count) {
    setenv("TZ", "PST8PDT", 1);
    tzset();
    MarvendEventList list;
    for (int i = 0; i < count; ++i) {
        // Dates and times spread so that lines land all over the sorted order.
        const int minuteOfDay = (i * 37) % (24 * 60);
        const CalendarTime start =
            FromLocal(1993 + i % 7, 1 + i % 12, 1 + i % 28, minuteOfDay / 60, minuteOfDay % 60, 0);
        list.AddItem(std::make_unique<MarvendEvent>(start, i % 2, 15, start, i % 3, i % 2,
                                                    kShowNormal, 0x3E,
                                                    "command " + std::to_string(i), ""));
    }
    return list;
}

void BM_RefillListBox(benchmark::State& state) {
    const MarvendEventList list = MakeList(static_cast<int>(state.range(0)));
    ListBoxModel box;
    for (auto _ : state) {
        box.ResetContent();
        FillListBox(list, box, state.range(1) != 0);
        benchmark::DoNotOptimize(box.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefillListBox)
    ->ArgsProduct({{100, 1000, 32762}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
