// SPDX-License-Identifier: MIT
// Cost of the file commands on the largest schedule a file can hold (32,762 items): the refresh
// that every refresh minute runs and that finds the group file unchanged (one look at the file's
// status), a refresh that reads a changed file and refills the group list box, opening a private
// file, and saving a group file (a safe save, flushed to disk; its figure depends on the disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "core/quiet_ui_host.h"
#include "files/group_file_commands.h"
#include "files/private_file_commands.h"
#include "storage/safe_save.h"

namespace marvend {
namespace {

constexpr int kItems = 32762;

// A fresh directory holding the largest private and group files, removed at the end.
class Fixture {
  public:
    Fixture() {
        setenv("TZ", "PST8PDT", 1);
        tzset();
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marvend-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            dir_ = pattern;
        }
        MarvendEventList list;
        for (int i = 0; i < kItems; ++i) {
            std::string text =
                "C:\\TOOLS\\BACKUP.EXE /target:D:\\ARCHIVE " + std::to_string(i % 10);
            list.AddItem(std::make_unique<MarvendEvent>(0x2D85E288 + i * 60, i % 2, 15, 0x2D85E288,
                                                        1, 0, 1, 0x3E, std::move(text),
                                                        "C:\\TOOLS"));
        }
        SaveScheduleFile(privatePath(), ScheduleKind::PrivateKind, list);
        SaveScheduleFile(groupPath(), ScheduleKind::GroupKind, list, "stored-form");
    }
    ~Fixture() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::string privatePath() const { return dir_ + "/PRIVATE.MVD"; }
    std::string groupPath() const { return dir_ + "/GROUP.MVD"; }

  private:
    std::string dir_;
};

void BM_RefreshFindsTheFileUnchanged(benchmark::State& state) {
    Fixture files;
    MainWindowState window;
    QuietHost host;
    GroupFileCommands group(window, host);
    group.OpenGroupFile(files.groupPath());
    for (auto _ : state) {
        group.RefreshGroupFile();
    }
    state.counters["messages"] = host.messages;
}
BENCHMARK(BM_RefreshFindsTheFileUnchanged);

void BM_RefreshReadsAChangedLargestFile(benchmark::State& state) {
    Fixture files;
    MainWindowState window;
    QuietHost host;
    GroupFileCommands group(window, host);
    group.OpenGroupFile(files.groupPath());
    for (auto _ : state) {
        window.groupFileStamp.reset();  // as if another workstation had saved it
        group.RefreshGroupFile();
    }
    state.counters["lines"] = window.groupListBox->GetCount();
    state.counters["messages"] = host.messages;
}
BENCHMARK(BM_RefreshReadsAChangedLargestFile)->Unit(benchmark::kMillisecond);

void BM_OpenTheLargestPrivateFile(benchmark::State& state) {
    Fixture files;
    MainWindowState window;
    QuietHost host;
    PrivateFileCommands commands(window, host);
    for (auto _ : state) {
        commands.OpenPrivateFile(files.privatePath());
    }
    state.counters["lines"] = window.privateListBox.GetCount();
    state.counters["messages"] = host.messages;
}
BENCHMARK(BM_OpenTheLargestPrivateFile)->Unit(benchmark::kMillisecond);

void BM_SaveTheLargestGroupFile(benchmark::State& state) {
    Fixture files;
    MainWindowState window;
    QuietHost host;
    GroupFileCommands group(window, host);
    group.OpenGroupFile(files.groupPath());
    for (auto _ : state) {
        group.SaveGroupFile(files.groupPath());
    }
    state.counters["messages"] = host.messages;
}
BENCHMARK(BM_SaveTheLargestGroupFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marvend

BENCHMARK_MAIN();
