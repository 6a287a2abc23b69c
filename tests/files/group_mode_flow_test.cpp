// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "files/desk.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

void AddGroupItemAt(MainWindowState& state, int hour, int minute, const std::string& text) {
    EventFields fields = ItemFields(text);
    fields.start = FromLocal(1993, 7, 4, hour, minute, 0);
    fields.until = fields.start;
    state.groupList.AddItem(std::make_unique<MarvendEvent>(fields));
    state.groupModified = true;
}

TEST(GroupModeFlow, AnotherWorkstationsSaveArrivesAtTheNextRefreshMinute) {
    TempDir share;
    const std::string path = share / "GROUP.MVD";
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form"));
    const std::string ini = "[Settings]\nGroupRefreshRate=15\n";
    Desk writer(ini, {path});
    Desk reader(ini, {path});
    reader.host.events.clear();
    ASSERT_TRUE(reader.state.groupMode);
    ASSERT_TRUE(reader.state.displayGroup);

    // 10:01: the supervisor adds an item due at 10:15 and saves.
    writer.state.supervisor = true;
    AddGroupItemAt(writer.state, 10, 15, "meeting");
    writer.files.SaveGroup();
    EXPECT_FALSE(writer.state.supervisor);

    for (int minute : {1, 5, 14}) {
        reader.TickAt(10, minute);
        EXPECT_EQ(Texts(reader.state.groupList), Strings{"shared"}) << "10:" << minute;
    }
    // 10:15 is a refresh minute: the new item is read, shown and carried out in the same minute.
    reader.TickAt(10, 15);
    EXPECT_EQ(Texts(reader.state.groupList), (Strings{"shared", "meeting"}));
    EXPECT_EQ(reader.state.groupListBox->GetCount(), 2);
    EXPECT_EQ(reader.executor.Texts(), Strings{"meeting"});
    EXPECT_FALSE(reader.state.groupModified);

    // In supervisor mode the reader skips the refresh.
    reader.state.supervisor = true;
    writer.state.supervisor = true;
    AddGroupItemAt(writer.state, 11, 0, "lunch");
    writer.files.SaveGroup();
    reader.TickAt(10, 30);
    EXPECT_EQ(Texts(reader.state.groupList), (Strings{"shared", "meeting"}));
    reader.state.supervisor = false;
    reader.TickAt(10, 45);
    EXPECT_EQ(Texts(reader.state.groupList), (Strings{"shared", "meeting", "lunch"}));

    // The file replaced by a private file: at the next refresh minute group mode ends.
    WriteBytes(path, ScheduleBytes(ScheduleKind::PrivateKind, {"private"}));
    reader.TickAt(10, 50);
    EXPECT_TRUE(reader.state.groupMode);
    reader.TickAt(11, 0);
    EXPECT_FALSE(reader.state.groupMode);
    EXPECT_FALSE(reader.state.groupListBox);
    EXPECT_EQ(reader.host.Dialogue(),
              Strings{FileNotice("Error refreshing group file - Exiting Group Mode")});
    // Its group items no longer fire.
    EXPECT_EQ(reader.executor.Texts(), Strings{"meeting"});
    EXPECT_TRUE(writer.host.Dialogue().empty());
}

/// Records each firing with the clock's minute at the moment it was carried out, so a pass that
/// ran late shows up however its own time reads.
class WallClockExecutor final : public ItemExecutor {
  public:
    explicit WallClockExecutor(const Clock& clock) : clock_(clock) {}
    void CarryOut(const MarvendEvent& item, CalendarTime, bool) override {
        firings.push_back(Format(clock_.Now(), "%H:%M") + " " + item.m_text);
    }
    Strings firings;

  private:
    const Clock& clock_;
};

// The share goes away overnight and nobody answers: the refresh notice stays open, and every
// later minute's item still fires in its own minute.
TEST(GroupModeFlow, AnOpenRefreshNoticeHoldsNoMinuteBack) {
    TempDir share;
    const std::string path = share / "GROUP.MVD";
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form"));
    Desk desk("[Settings]\nGroupRefreshRate=1\n", {path});
    WallClockExecutor executor(desk.clock);
    desk.core.Attach(executor, desk.files);
    desk.host.events.clear();
    Strings expected;
    for (int minute = 1; minute <= 5; ++minute) {
        EventFields fields = ItemFields("job " + std::to_string(minute));
        fields.start = FromLocal(1993, 7, 4, 10, minute, 0);
        desk.state.privateList.AddItem(std::make_unique<MarvendEvent>(fields));
        expected.push_back("10:0" + std::to_string(minute) + " job " + std::to_string(minute));
    }
    ASSERT_EQ(std::remove(path.c_str()), 0);
    // Were anything to wait for an answer, the person would come back only after 10:05.
    desk.host.duringModal = [&] {
        for (int minute = 2; minute <= 5; ++minute) {
            desk.TickAt(10, minute);
        }
    };

    for (int minute = 1; minute <= 5; ++minute) {
        desk.TickAt(10, minute);
    }
    EXPECT_EQ(executor.firings, expected);
    EXPECT_EQ(desk.host.Dialogue(), Strings{FileNotice("Cannot open group file for refresh")});
    EXPECT_TRUE(desk.state.groupMode);
}

}  // namespace
}  // namespace marvend
