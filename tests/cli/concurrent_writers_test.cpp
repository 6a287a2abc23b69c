// SPDX-License-Identifier: MIT
// Two scripts run marvend-cli add on one file at the same time: every add that exits 0 is in the
// file at the end. Real processes, on a private file and on a group file with a password.
#include <sodium.h>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/schedule_fixtures.h"

namespace marvend {
namespace {

constexpr int kAddsPerLoop = 50;

/// A stored password for "secret" made at the least cost the hash allows, so that a hundred
/// checks stay quick; checking reads the cost from the stored form.
std::string CheapStoredPassword() {
    EXPECT_GE(sodium_init(), 0);
    std::array<char, crypto_pwhash_STRBYTES> hash{};
    EXPECT_EQ(crypto_pwhash_str_alg(hash.data(), "secret", 6, crypto_pwhash_OPSLIMIT_MIN,
                                    crypto_pwhash_MEMLIMIT_MIN, crypto_pwhash_ALG_ARGON2ID13),
              0);
    return hash.data();
}

TEST(ConcurrentWriters, TwoLoopsOfFiftyAddsEndWithAHundredItems) {
    for (const ScheduleKind kind : {ScheduleKind::PrivateKind, ScheduleKind::GroupKind}) {
        SCOPED_TRACE(kind == ScheduleKind::GroupKind ? "group" : "private");
        TempDir dir;
        const std::string path = dir / "shared.mvd";
        const bool group = kind == ScheduleKind::GroupKind;
        WriteBytes(path, ScheduleBytes(kind, {}, group ? CheapStoredPassword() : ""));

        std::array<std::vector<CliRun>, 2> runs;
        std::vector<std::thread> loops;
        for (int loop = 0; loop < 2; ++loop) {
            loops.emplace_back([&, loop] {
                for (int i = 0; i < kAddsPerLoop; ++i) {
                    std::vector<std::string> args = {
                        "add",       path,
                        "--date",    "7/4/93",
                        "--time",    "9:30a",
                        "--message", "loop " + std::to_string(loop) + " item " + std::to_string(i)};
                    if (group) {
                        args.push_back("--password-stdin");
                    }
                    runs[loop].push_back(RunCli(args, "secret\n"));
                }
            });
        }
        for (auto& loop : loops) {
            loop.join();
        }

        std::set<std::string> expected;
        for (int loop = 0; loop < 2; ++loop) {
            for (int i = 0; i < kAddsPerLoop; ++i) {
                const CliRun& run = runs[loop][i];
                EXPECT_EQ(run.status, 0) << run.err;
                expected.insert("loop " + std::to_string(loop) + " item " + std::to_string(i));
            }
        }
        const ScheduleReadResult read = ReadScheduleFile(path, kind);
        ASSERT_TRUE(read.ok());
        std::set<std::string> texts;
        std::set<int> ids;
        for (const auto& item : read.file.list) {
            texts.insert(item->m_text);
            ids.insert(item->m_id);
        }
        EXPECT_EQ(read.file.list.size(), 2u * kAddsPerLoop);
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(ids.size(), 2u * kAddsPerLoop);  // every add got an identifier of its own
        EXPECT_EQ(read.file.password.empty(), !group);
    }
}

}  // namespace
}  // namespace marvend
