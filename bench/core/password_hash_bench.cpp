// SPDX-License-Identifier: MIT
// Making and checking the stored form of a group password. The hash is slow on purpose; the
// dialog that waits for it needs it well under half a second.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <string>

#include "storage/group_password.h"

namespace marvend {
namespace {

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state) {
        auto stored = MakeStoredPassword("Supervisor-Password-24ch");
        if (!stored) {
            state.SkipWithError("hashing failed");
            break;
        }
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_HashPasswordCheck(benchmark::State& state) {
    const std::string stored = MakeStoredPassword("Supervisor-Password-24ch").value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CheckPassword("Supervisor-Password-24ch", stored));
    }
}
BENCHMARK(BM_HashPasswordCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The reference: one fast, unsalted digest of the same text, the cost a guesser would pay per try
// without the slow hash.
void BM_HashPasswordReference(benchmark::State& state) {
    const std::string typed = "Supervisor-Password-24ch";
    unsigned char digest[crypto_hash_sha256_BYTES];
    for (auto _ : state) {
        crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(typed.data()),
                           typed.size());
        benchmark::DoNotOptimize(digest);
    }
}
BENCHMARK(BM_HashPasswordReference);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
