#include <gtest/gtest.h>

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
              Strings{FileError("Error refreshing group file - Exiting Group Mode")});
    // Its group items no longer fire.
    EXPECT_EQ(reader.executor.Texts(), Strings{"meeting"});
    EXPECT_TRUE(writer.host.Dialogue().empty());
}

}  // namespace
}  // namespace marvend
