// SPDX-License-Identifier: MIT
// Supervisor stories on real group files: the gate, the password dialogs, the commands and the
// file code working together.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "files/desk.h"
#include "storage/group_password.h"

namespace marvend {
namespace {

using file_flow::Desk;
using file_flow::ItemFields;
using ::testing::ElementsAre;

TEST(SupervisorStory, APasswordSetOnOneDeskGuardsTheGroupFileOnAnother) {
    TempDir share;
    const std::string groupPath = share / "GROUP.MVD";

    // First desk: the first group item asks for a new password, then the item.
    Desk first("");
    first.host.passwordSetTries = {std::pair{"Shared", "Shared"}};
    first.host.editAnswers.push_back(ItemFields("team meeting"));
    ASSERT_TRUE(first.core.RunCommand(CommandId::AddGroupItem));
    EXPECT_TRUE(first.state.supervisor);
    EXPECT_TRUE(first.state.groupModified);

    // Save Group with no file runs Save Group As; saving ends supervisor mode.
    first.host.fileAnswers.push_back(groupPath);
    ASSERT_TRUE(first.core.RunCommand(CommandId::SaveGroup));
    EXPECT_FALSE(first.state.supervisor);
    EXPECT_FALSE(first.state.groupModified);
    EXPECT_EQ(first.state.groupFile, groupPath);

    // The next change asks for the password, now in the one-field dialog.
    first.host.passwordTries = {std::nullopt};
    first.state.groupListBox->SetCurSel(0);
    first.core.RunCommand(CommandId::DeleteGroupItem);
    EXPECT_THAT(first.host.EventsStartingWith("password"), ElementsAre("password-set", "password"));
    EXPECT_EQ(first.state.groupList.size(), 1u);

    // Second desk opens the shared file: the wrong letter case is refused, the right one unlocks.
    Desk second("", {groupPath});
    ASSERT_TRUE(second.state.groupMode);
    ASSERT_TRUE(second.state.groupListBox);
    second.state.groupListBox->SetCurSel(0);
    second.host.passwordTries = {"shared", "Shared"};
    second.host.editAnswers.push_back(ItemFields("team meeting moved"));
    ASSERT_TRUE(second.core.RunCommand(CommandId::EditGroupItem));
    EXPECT_THAT(second.host.Dialogue(), ElementsAre("message:Password|Password incorrect"));
    EXPECT_TRUE(second.state.supervisor);
    EXPECT_EQ(second.state.groupList.at(0).m_text, "team meeting moved");
    EXPECT_TRUE(second.state.groupModified);

    // Closing the group schedule asks about the change and ends supervisor mode.
    second.host.yesNoAnswers = {true};
    second.core.RunCommand(CommandId::CloseGroup);
    EXPECT_THAT(second.host.Dialogue().back(), "ask:Marvend|Group file modified.  Close anyway?");
    EXPECT_FALSE(second.state.supervisor);
    EXPECT_FALSE(second.state.groupMode);
    EXPECT_TRUE(second.state.groupPassword.empty());
}

TEST(SupervisorStory, WhileSupervisorAnotherDesksSaveIsNotReadIn) {
    TempDir share;
    const std::string groupPath = share / "GROUP.MVD";
    Desk writer("");
    writer.host.passwordSetTries = {std::pair{"pw", "pw"}};
    writer.host.editAnswers.push_back(ItemFields("one"));
    writer.core.RunCommand(CommandId::AddGroupItem);
    writer.host.fileAnswers.push_back(groupPath);
    writer.core.RunCommand(CommandId::SaveGroup);

    Desk reader("[Settings]\nGroupRefreshRate=1\n", {groupPath});
    reader.host.passwordTries = {"pw"};
    reader.host.editAnswers.push_back(std::nullopt);  // unlocked, then the dialog cancelled
    reader.state.groupListBox->SetCurSel(0);
    reader.core.RunCommand(CommandId::EditGroupItem);
    ASSERT_TRUE(reader.state.supervisor);

    writer.host.passwordTries = {"pw"};
    writer.host.editAnswers.push_back(ItemFields("two"));
    writer.core.RunCommand(CommandId::AddGroupItem);
    writer.core.RunCommand(CommandId::SaveGroup);

    reader.TickAt(10, 1);
    EXPECT_EQ(reader.state.groupList.size(), 1u) << "supervisor mode skips the refresh";
    // Save Group ends supervisor mode; the reader's copy of one item is older than the file, so
    // nothing is written before the reader is asked, and No reads the writer's two items.
    reader.host.yesNoCancelAnswers = {YesNoCancel::No};
    reader.core.RunCommand(CommandId::SaveGroup);
    EXPECT_EQ(reader.host.Dialogue().back(),
              "ask:Marvend|" + groupPath +
                  " was changed by another workstation since you opened it.\n\n"
                  "Yes: overwrite it with your copy.\n"
                  "No: open the other workstation's version; your changes are dropped.\n"
                  "Cancel: keep your changes unsaved.");
    EXPECT_EQ(reader.state.groupList.size(), 2u);
    EXPECT_EQ(ReadScheduleFile(groupPath, ScheduleKind::GroupKind).file.list.size(), 2u);
}

// A refresh ends group mode while the password dialog of a group command is open (the file was
// replaced by one that is no longer a group file): the gate ends there, with no new-password
// dialog and SUPERVISOR dark.
TEST(SupervisorStory, TheGateEndsCleanlyWhenGroupModeEndsUnderIt) {
    TempDir share;
    const std::string groupPath = share / "GROUP.MVD";
    file_flow::WriteBytes(groupPath, file_flow::ScheduleBytes(ScheduleKind::GroupKind, {"one"},
                                                              *MakeStoredPassword("pw")));
    Desk desk("[Settings]\nGroupRefreshRate=1\n", {groupPath});
    ASSERT_TRUE(desk.state.groupMode);
    desk.host.duringModal = [&] {
        desk.host.duringModal = nullptr;
        file_flow::WriteBytes(groupPath,
                              file_flow::ScheduleBytes(ScheduleKind::PrivateKind, {"private"}));
        desk.TickAt(10, 1);
    };
    desk.host.passwordTries = {"pw"};
    desk.core.RunCommand(CommandId::AddGroupItem);
    EXPECT_THAT(desk.host.EventsStartingWith("password"), ElementsAre("password"));
    EXPECT_TRUE(desk.host.EventsStartingWith("edit:").empty());
    EXPECT_THAT(desk.host.Dialogue(),
                ElementsAre("notice:File error|Error refreshing group file - Exiting Group Mode"));
    EXPECT_FALSE(desk.state.supervisor);
    EXPECT_FALSE(desk.state.groupMode);
    EXPECT_TRUE(desk.state.groupList.empty());
}

}  // namespace
}  // namespace marvend
