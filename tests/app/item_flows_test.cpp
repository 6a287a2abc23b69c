// SPDX-License-Identifier: MIT
#include "app/item_flows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model/display_line.h"
#include "storage/group_password.h"
#include "support/core_rig.h"

namespace marvend {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every item built here falls on the same day, so the hour and the minute alone decide the sort
// order of the lines.
EventFields Fields(int hour, int minute, std::string text) {
    EventFields fields;
    fields.start = FromLocal(1993, 7, 4, hour, minute, 0);
    fields.text = std::move(text);
    return fields;
}

// Turns each list box line into "data text", where the data is the item identifier and the text is
// whatever follows the last tab.
std::vector<std::string> Lines(const ListBoxModel& listBox) {
    std::vector<std::string> lines;
    for (const auto& line : listBox.lines()) {
        // When a line has no tab, rfind gives npos, and npos + 1 wraps to 0, so the whole text is
        // kept.
        lines.push_back(std::to_string(line.data) + " " +
                        line.text.substr(line.text.rfind('\t') + 1));
    }
    return lines;
}

class ItemFlowsTest : public ::testing::Test {
  protected:
    // Every test needs a created core; an ASSERT in SetUp stops the test before its body runs.
    void SetUp() override { ASSERT_TRUE(rig.core.Create({}).ok); }

    /// Adds a private item through the flow.
    void AddPrivate(int hour, int minute, std::string text) {
        // The answer is queued before the command runs, and the edit dialog of the scripted host
        // takes it.
        rig.host.editAnswers.push_back(Fields(hour, minute, std::move(text)));
        // An ASSERT in a helper returns only from the helper, so the caller carries on after a
        // failure.
        ASSERT_TRUE(rig.core.RunCommand(CommandId::AddItem));
    }
    /// Selects the line whose item has this text.
    void Select(ListBoxModel& listBox, const MarvendEventList& list, const std::string& text) {
        // Each line's data leads to its item through FindItem, and the first line whose item has
        // this text is selected.
        for (int i = 0; i < listBox.GetCount(); ++i) {
            if (list.FindItem(ItemIdOfLineData(listBox.GetItemData(i)))->m_text == text) {
                listBox.SetCurSel(i);
                return;
            }
        }
        // FAIL marks the test failed and returns from the helper without selecting anything.
        FAIL() << "no line for " << text;
    }

    CoreRig rig;
    // This reference points into rig, so it has to be declared after rig: members are initialised
    // in declaration order.
    MainWindowState& state = rig.state;
};

TEST_F(ItemFlowsTest, AddPrivateItems) {
    AddPrivate(9, 0, "b");
    AddPrivate(8, 0, "a");
    // Lines sort by their text, which begins with the date and time.
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("1 a", "0 b"));
    // The list keeps the order of adding while the list box sorts, so "b" is item 0 with
    // identifier 0, and "a" has identifier 1.
    EXPECT_EQ(state.privateList.at(0).m_text, "b");
    EXPECT_TRUE(state.privateModified);
    ASSERT_EQ(rig.host.editRequests.size(), 2u);
    EXPECT_EQ(rig.host.editRequests[0].mode, EditItemMode::Add);
    // The add request carries the fake clock's current time.
    EXPECT_EQ(rig.host.editRequests[0].now, rig.clock.Now());

    // Cancel changes nothing.
    state.privateModified = false;
    // A nullopt answer stands for Cancel in the dialog.
    rig.host.editAnswers.push_back(std::nullopt);
    rig.core.RunCommand(CommandId::AddItem);
    EXPECT_EQ(state.privateList.size(), 2u);
    EXPECT_FALSE(state.privateModified);
}

// Moving "a" from 9:00 to 12:00 sends its line after "b" at 11:00, while the item keeps index 0
// and identifier 0.
TEST_F(ItemFlowsTest, EditResortsTheLineAndKeepsTheItemsPlaceAndIdentifier) {
    AddPrivate(9, 0, "a");
    AddPrivate(11, 0, "b");
    state.privateModified = false;
    Select(state.privateListBox, state.privateList, "a");
    rig.host.editAnswers.push_back(Fields(12, 0, "a edited"));
    ASSERT_TRUE(rig.core.RunCommand(CommandId::EditItem));

    EXPECT_EQ(rig.host.editRequests.back().mode, EditItemMode::Edit);
    // The dialog was opened on the item's old fields.
    EXPECT_EQ(rig.host.editRequests.back().fields.text, "a");
    EXPECT_EQ(state.privateList.at(0).m_text, "a edited");
    EXPECT_EQ(state.privateList.at(0).m_id, 0);
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("1 b", "0 a edited"));
    // Replacing the line leaves no selection.
    EXPECT_EQ(state.privateListBox.GetCurSel(), ListBoxModel::kNone);
    EXPECT_TRUE(state.privateModified);
    // Nothing selected any more: Edit and Delete are disabled until a line is selected again.
    EXPECT_FALSE(rig.core.StateOf(CommandId::EditItem).enabled);
    EXPECT_FALSE(rig.core.RunCommand(CommandId::EditItem));
}

TEST_F(ItemFlowsTest, EditCancelledChangesNothing) {
    AddPrivate(9, 0, "a");
    state.privateModified = false;
    state.privateListBox.SetCurSel(0);
    rig.host.editAnswers.push_back(std::nullopt);
    rig.core.RunCommand(CommandId::EditItem);
    EXPECT_EQ(state.privateList.at(0).m_text, "a");
    EXPECT_FALSE(state.privateModified);
    EXPECT_EQ(state.privateListBox.GetCurSel(), 0);
}

TEST_F(ItemFlowsTest, AnItemTheTickRemovesDuringTheEditComesBackAsNew) {
    // Create already ran in SetUp, so the flag is also set on the state directly.
    rig.WriteIni("[Options]\nDeleteAfterExecute=YES\n");
    state.deleteAfterExecute = true;
    AddPrivate(10, 1, "fires at 10:01");
    AddPrivate(9, 0, "stays");
    Select(state.privateListBox, state.privateList, "fires at 10:01");

    // While the dialog is open the item fires, is removed and the list box is refilled.
    rig.host.duringModal = [&] {
        // Inside the dialog the clock reaches 10:01 and a tick fires the selected item, which is
        // then deleted.
        rig.clock.SetLocal(1993, 7, 4, 10, 1, 0);
        rig.core.OnClockTick();
        // This ASSERT returns only from the lambda.
        ASSERT_EQ(state.privateList.size(), 1u);
    };
    rig.host.editAnswers.push_back(Fields(10, 30, "moved to 10:30"));
    rig.core.RunCommand(CommandId::EditItem);

    // The edited item no longer exists, so the answer is appended as a new item after "stays".
    ASSERT_EQ(state.privateList.size(), 2u);
    EXPECT_EQ(state.privateList.at(1).m_text, "moved to 10:30");
    EXPECT_EQ(state.privateList.at(1).m_id, 0) << "the smallest free identifier";
    // Lines sort by their text, so "10:30" comes before "9:00" here.
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("0 moved to 10:30", "1 stays"));
    EXPECT_TRUE(state.privateModified);
}

// "b" (identifier 1) is selected at index 1; a refill while the dialog is open clears the
// selection, so the line to replace is found by its data instead.
TEST_F(ItemFlowsTest, AnEditedLineIsFoundByItsDataAfterARefill) {
    AddPrivate(9, 0, "a");
    AddPrivate(11, 0, "b");
    Select(state.privateListBox, state.privateList, "b");
    // A refill while the dialog is open (time format notice) moves and deselects the lines.
    rig.host.duringModal = [&] { rig.core.OnSettingsChange(std::nullopt); };
    rig.host.editAnswers.push_back(Fields(8, 0, "b edited"));
    rig.core.RunCommand(CommandId::EditItem);
    // At 8:00 the edited line sorts first.
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("1 b edited", "0 a"));
}

TEST_F(ItemFlowsTest, EditReplacesTheSelectedLineWhenItemsShareAnIdentifier) {
    // A file may hold two items with one identifier; the list finds the first in list order.
    for (const auto& [hour, text] : {std::pair{9, "b"}, std::pair{8, "a"}}) {
        // Each item is given identifier 3 by hand and appended as it is, so both items keep that
        // identifier.
        auto item = std::make_unique<MarvendEvent>(Fields(hour, 0, text));
        item->m_id = 3;
        state.privateList.AppendWithId(std::move(item));
    }
    // The list box is filled by hand because appending to the list does not touch it.
    FillListBox(state.privateList, state.privateListBox, state.use24Hour);
    ASSERT_THAT(Lines(state.privateListBox), ElementsAre("3 a", "3 b"));
    state.privateListBox.SetCurSel(1);
    rig.host.editAnswers.push_back(Fields(9, 30, "b edited"));
    ASSERT_TRUE(rig.core.RunCommand(CommandId::EditItem));
    // Both the dialog and the replaced line belong to the selected line, not to the first line
    // holding identifier 3.
    EXPECT_EQ(rig.host.editRequests.back().fields.text, "b");
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("3 a", "3 b edited"));
}

TEST_F(ItemFlowsTest, DeleteRemovesTheSelectedLineAndItsItem) {
    AddPrivate(9, 0, "a");
    AddPrivate(11, 0, "b");
    state.privateModified = false;
    // "b" is at index 1, so deleting it leaves only "a".
    Select(state.privateListBox, state.privateList, "b");
    ASSERT_TRUE(rig.core.RunCommand(CommandId::DeleteItem));
    EXPECT_THAT(Lines(state.privateListBox), ElementsAre("0 a"));
    EXPECT_EQ(state.privateList.size(), 1u);
    EXPECT_TRUE(state.privateModified);
    EXPECT_THAT(rig.host.Dialogue(), IsEmpty()) << "no confirmation";

    // The delete left no selection, so the remaining line is selected again.
    state.privateListBox.SetCurSel(0);
    ASSERT_TRUE(rig.core.RunCommand(CommandId::DeleteItem));
    EXPECT_TRUE(state.privateList.empty());
    // With the list empty, both Delete commands are disabled.
    EXPECT_FALSE(rig.core.StateOf(CommandId::DeleteItem).enabled);
    EXPECT_FALSE(rig.core.StateOf(CommandId::ButtonDelete).enabled);
}

TEST_F(ItemFlowsTest, FirstGroupItemStartsAGroupScheduleBehindANewPassword) {
    // Each pair holds the new password and its confirmation.
    rig.host.passwordSetTries = {std::pair{"pw", "pw"}};
    rig.host.editAnswers.push_back(Fields(9, 0, "g"));
    ASSERT_TRUE(rig.core.RunCommand(CommandId::AddGroupItem));
    // The first group item asks for a new password instead of checking an existing one, and that
    // turns on group mode, the group display and supervisor mode.
    EXPECT_THAT(rig.host.EventsStartingWith("password"), ElementsAre("password-set"));
    EXPECT_TRUE(state.groupMode);
    EXPECT_TRUE(state.displayGroup);
    EXPECT_TRUE(state.supervisor);
    EXPECT_TRUE(state.groupModified);
    ASSERT_TRUE(state.groupListBox);
    EXPECT_THAT(Lines(*state.groupListBox), ElementsAre("0 g"));
    // Showing the group list is recorded as a host event.
    EXPECT_THAT(rig.host.EventsStartingWith("group-list:"), ElementsAre("group-list:shown"));

    // In supervisor mode the next change asks nothing; the shown list gets the line directly.
    rig.host.editAnswers.push_back(Fields(8, 0, "h"));
    rig.core.RunCommand(CommandId::AddGroupItem);
    EXPECT_THAT(Lines(*state.groupListBox), ElementsAre("1 h", "0 g"));
    // Supervisor mode holds, so the one password-set event is still the only one.
    EXPECT_EQ(rig.host.EventsStartingWith("password").size(), 1u);
}

TEST_F(ItemFlowsTest, CancelledFirstGroupItemEndsSupervisorModeButKeepsThePassword) {
    rig.host.passwordSetTries = {std::pair{"pw", "pw"}};
    rig.host.editAnswers.push_back(std::nullopt);
    rig.core.RunCommand(CommandId::AddGroupItem);
    EXPECT_FALSE(state.groupMode);
    EXPECT_FALSE(state.supervisor);
    EXPECT_FALSE(state.groupModified);
    // The password set before the cancelled dialog stays stored.
    EXPECT_TRUE(CheckPassword("pw", state.groupPassword));

    // The next group change asks for that password rather than a new one.
    rig.host.passwordTries = {std::nullopt};
    // A nullopt try cancels the password prompt, so no edit dialog opens; the only edit event is
    // the one from the first run.
    rig.core.RunCommand(CommandId::AddGroupItem);
    EXPECT_THAT(rig.host.EventsStartingWith("password"), ElementsAre("password-set", "password"));
    EXPECT_THAT(rig.host.EventsStartingWith("edit:"), ElementsAre("edit:add"));
}

class GroupFlowsTest : public ItemFlowsTest {
  protected:
    // Builds an active group schedule holding one item under the stored password "pw".
    void SetUp() override {
        ItemFlowsTest::SetUp();
        state.groupMode = true;
        state.groupPassword = *MakeStoredPassword("pw");
        state.groupList.AddItem(OneDayItem(1993, 7, 4, 9, 0, "g"));
        // DisplayGroup creates the group list box, so SetCurSel can only come after it; the focus
        // call makes the group list the current one.
        rig.core.RunCommand(CommandId::DisplayGroup);
        rig.core.OnGroupListFocus();
        state.groupListBox->SetCurSel(0);
    }
};

TEST_F(GroupFlowsTest, CancelledPasswordNeverOpensTheItemDialog) {
    rig.host.passwordTries = {std::nullopt};
    // The command is still handled, but a cancelled password opens no dialog and leaves supervisor
    // mode off.
    ASSERT_TRUE(rig.core.RunCommand(CommandId::EditGroupItem));  // the double-click
    EXPECT_THAT(rig.host.EventsStartingWith("edit:"), IsEmpty());
    EXPECT_FALSE(state.supervisor);

    rig.host.passwordTries = {std::nullopt};
    // A cancelled password also keeps the button bar's Delete from removing the group item.
    rig.core.RunCommand(CommandId::ButtonDelete);
    EXPECT_EQ(state.groupList.size(), 1u);
    EXPECT_FALSE(state.groupModified);
}

TEST_F(GroupFlowsTest, ButtonBarActsOnTheCurrentListAndTheDeleteKeyOnThePrivateOne) {
    // The group list is current, so the private list box has no selection: the Delete key does
    // nothing, the button bar's Delete deletes the group item.
    EXPECT_FALSE(rig.core.RunCommand(AcceleratorCommand(AcceleratorKey::Delete)));
    // The right password turns on supervisor mode, and the delete then goes through.
    rig.host.passwordTries = {"pw"};
    ASSERT_TRUE(rig.core.RunCommand(CommandId::ButtonDelete));
    EXPECT_TRUE(state.groupList.empty());
    EXPECT_TRUE(state.groupModified);
    EXPECT_TRUE(state.supervisor);

    // Hiding the group list makes the private list current again.
    rig.core.RunCommand(CommandId::DisplayGroup);
    // Running DisplayGroup a second time hides the list and switches the current list back.
    EXPECT_EQ(state.activeList, kPrivateListActive);
    rig.host.editAnswers.push_back(Fields(9, 0, "p"));
    // With the private list current, the button bar's Add adds a private item.
    rig.core.RunCommand(CommandId::ButtonAdd);
    EXPECT_EQ(state.privateList.size(), 1u);
}

TEST_F(GroupFlowsTest, GroupEditInSupervisorMode) {
    // Tries are taken in order: the first is wrong, and the edit follows the second.
    rig.host.passwordTries = {"wrong", "pw"};
    rig.host.editAnswers.push_back(Fields(7, 0, "g edited"));
    rig.core.RunCommand(CommandId::ButtonEdit);
    EXPECT_EQ(state.groupList.at(0).m_text, "g edited");
    EXPECT_THAT(Lines(*state.groupListBox), ElementsAre("0 g edited"));
    EXPECT_TRUE(state.groupModified);
    // A group edit marks only the group file as changed.
    EXPECT_FALSE(state.privateModified);
}

}  // namespace
}  // namespace marvend
