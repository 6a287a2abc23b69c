// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "files/file_flow_fixture.h"
#include "files/group_file_commands.h"

namespace marvend {
namespace {

using namespace file_flow;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// A share that stops answering in the middle of a save: the write blocks until the test lets it
// go, as on a share whose server is stopped.
class HangingWrites final : public SaveFileSystem {
  public:
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        answered_.wait();
        return SaveFileSystem::Write(fd, data, size);
    }
    void Answer() { answer_.set_value(); }

  private:
    std::promise<void> answer_;
    std::shared_future<void> answered_ = answer_.get_future().share();
};

// A workstation whose group file lies on a share that hangs during a save: the save gives up
// after the worker's limit, keeps the edits and says so; refreshes while the call hangs start
// nothing new and report the outage once; once the share answers everything goes on.
TEST(HungShare, ASaveThatGetsNoAnswerKeepsTheEditsAndNothingPilesUp) {
    TempDir dir;
    const std::string path = dir / "group.mvd";
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}));
    MainWindowState state;
    ScriptedUiHost host;
    HangingWrites share;
    GroupFileCommands files(state, host, share);
    files.worker().SetLimit(200ms);
    ASSERT_TRUE(files.OpenGroupFile(path));
    state.supervisor = true;
    AddGroupItem(state, "edited");

    files.SaveGroup();
    ASSERT_EQ(host.Dialogue().size(), 1u);
    EXPECT_NE(host.Dialogue()[0].find("did not answer within 1 second,"), std::string::npos)
        << host.Dialogue()[0];
    EXPECT_NE(host.Dialogue()[0].find("Your changes are kept"), std::string::npos);
    EXPECT_TRUE(state.groupModified);
    EXPECT_EQ(Texts(state.groupList), (Strings{"shared", "edited"}));

    for (int minute = 0; minute < 3; ++minute) {
        const auto begin = std::chrono::steady_clock::now();
        files.RefreshGroupFile();
        EXPECT_LT(std::chrono::steady_clock::now() - begin, 100ms);
    }
    EXPECT_EQ(host.Dialogue().size(), 2u);
    EXPECT_EQ(host.Dialogue().back(), FileNotice("Cannot open group file for refresh"));
    EXPECT_TRUE(state.groupMode);
    EXPECT_EQ(Texts(state.groupList), (Strings{"shared", "edited"}));

    // The share answers: the late save lands, and the next save goes through.
    share.Answer();
    while (files.worker().IsBusy(path)) {
        std::this_thread::sleep_for(1ms);
    }
    files.SaveGroup();
    EXPECT_FALSE(state.groupModified);
    EXPECT_EQ(TempDir::ReadFile(path),
              ScheduleBytes(ScheduleKind::GroupKind, {"shared", "edited"}));
}

}  // namespace
}  // namespace marvend
