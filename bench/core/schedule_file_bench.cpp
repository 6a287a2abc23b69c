// SPDX-License-Identifier: MIT
// Reading and writing a full schedule (32,762 items, the most a file can hold) to and from
// memory, beside copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "storage/schedule_file.h"

namespace marvend {
namespace {

// The read check below compares the item count read back against this number.
constexpr int kItems = 32762;

// Each item's first field steps by 60 from a fixed base, and the command text ends in `i % 10`, so
// only ten distinct texts occur.
MarvendEventList FullList() {
    MarvendEventList list;
    for (int i = 0; i < kItems; ++i) {
        // About 40 bytes of command line, and a short working directory.
        std::string text = "C:\\TOOLS\\BACKUP.EXE /target:D:\\ARCHIVE " + std::to_string(i % 10);
        list.AddItem(std::make_unique<MarvendEvent>(0x2D85E288 + i * 60, i % 2, 15, 0x2D85E288, 1,
                                                    0, 1, 0x3E, std::move(text), "C:\\TOOLS"));
    }
    return list;
}

// The bytes are built once, on the first call, and shared by the read and copy benchmarks; both
// call this before their loops, so the building is never timed.
const std::string& FullFile() {
    static const std::string bytes = [] {
        std::string out;
        WriteSchedule(out, ScheduleKind::PrivateKind, FullList());
        return out;
    }();
    return bytes;
}

void BM_ReadSchedule(benchmark::State& state) {
    const std::string& bytes = FullFile();
    for (auto _ : state) {
        ScheduleReadResult read = ReadScheduleBytes(bytes, ScheduleKind::PrivateKind);
        // A failed read or a wrong item count stops the run, so a broken reader cannot report a
        // fast time.
        if (!read.ok() || read.file.list.size() != kItems) {
            state.SkipWithError("the schedule did not read back");
            break;
        }
        benchmark::DoNotOptimize(read);
    }
    // Bytes per second here can be set directly beside the plain-copy reference below.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadSchedule)->Unit(benchmark::kMillisecond);

void BM_WriteSchedule(benchmark::State& state) {
    const MarvendEventList list = FullList();
    std::string out;
    for (auto _ : state) {
        // Emptying `out` each round leaves one file's bytes in it after the loop, and that size
        // feeds the byte count.
        out.clear();
        if (!WriteSchedule(out, ScheduleKind::PrivateKind, list).ok()) {
            state.SkipWithError("the schedule could not be written");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteSchedule)->Unit(benchmark::kMillisecond);

// The reference: copying the same bytes from one buffer to another.
void BM_ReadScheduleReference(benchmark::State& state) {
    const std::string& bytes = FullFile();
    // The target buffer is sized once outside the loop, so only the copy itself is timed.
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as written, so the compiler cannot drop the `memcpy`.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadScheduleReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
