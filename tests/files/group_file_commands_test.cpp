// SPDX-License-Identifier: MIT
#include "files/group_file_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_flow_fixture.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

// These are the exact question texts the scripted host records for Open Group and Close Group when
// the group schedule has unsaved changes.
const std::string kGroupOpenQuestion = "ask:Marvend|Group file modified.  Open new file anyway?";
const std::string kGroupCloseQuestion = "ask:Marvend|Group file modified.  Close anyway?";

// A workstation with g.mvd open (password "stored-form"), in supervisor mode, with one unsaved
// group item.
struct EditedGroup {
    // g.mvd and h.mvd differ in items and password, so every check can tell which file the state
    // came from.
    EditedGroup() {
        WriteBytes(dir / "g.mvd",
                   ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "stored-form"));
        WriteBytes(dir / "h.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"other"}, "other-form"));
        EXPECT_TRUE(ws.groupFiles.OpenGroupFile(dir / "g.mvd"));
        // Supervisor mode is set before the edit. The added item leaves two items in the list and
        // the schedule marked modified.
        ws.state.supervisor = true;
        AddGroupItem(ws.state, "edited");
    }
    // This checks that the schedule, list box, file name, password and modified flag are as the
    // constructor left them, and that g.mvd on disk still holds only its first item, so nothing
    // was written. The supervisor flag is left to each test.
    void ExpectUnchangedButSupervisor() const {
        EXPECT_TRUE(ws.state.groupMode);
        EXPECT_EQ(Texts(ws.state.groupList), (Strings{"shared", "edited"}));
        ASSERT_TRUE(ws.state.groupListBox);
        EXPECT_EQ(ws.state.groupListBox->GetCount(), 2);
        EXPECT_TRUE(ws.state.displayGroup);
        EXPECT_EQ(ws.state.groupFile, dir / "g.mvd");
        EXPECT_EQ(ws.state.groupPassword, "stored-form");
        EXPECT_TRUE(ws.state.groupModified);
        EXPECT_EQ(TempDir::ReadFile(dir / "g.mvd"),
                  ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "stored-form"));
    }
    TempDir dir;
    Workstation ws;
};

TEST(GroupFileCommands, OpeningAGroupFileShowsItsListAndEntersGroupMode) {
    EditedGroup s;
    const auto& state = s.ws.state;
    // So far only the constructor's open has touched the group list box.
    EXPECT_EQ(s.ws.host.EventsStartingWith("group-list:"), Strings{"group-list:shown"});

    // A second group file while the list is shown: its items replace the first's and the list box
    // is made anew. Supervisor mode is not OpenGroupFile's business.
    s.ws.state.groupListBox->SetCurSel(0);
    // No question comes although the schedule holds an unsaved item. OpenGroupFile drops the edit
    // and clears the modified flag, while the asking is done by OpenGroup.
    ASSERT_TRUE(s.ws.groupFiles.OpenGroupFile(s.dir / "h.mvd"));
    EXPECT_EQ(s.ws.host.EventsStartingWith("group-list:"),
              (Strings{"group-list:shown", "group-list:hidden", "group-list:shown"}));
    EXPECT_TRUE(state.groupMode);
    EXPECT_TRUE(state.displayGroup);
    EXPECT_EQ(Texts(state.groupList), Strings{"other"});
    ASSERT_TRUE(state.groupListBox);
    EXPECT_EQ(state.groupListBox->GetCount(), 1);
    // A selection of none shows the list box is new, since the old one had its first line
    // selected.
    EXPECT_EQ(state.groupListBox->GetCurSel(), ListBoxModel::kNone);
    EXPECT_EQ(state.groupFile, s.dir / "h.mvd");
    EXPECT_EQ(state.groupPassword, "other-form");
    EXPECT_FALSE(state.groupModified);
    EXPECT_TRUE(state.supervisor);
    EXPECT_TRUE(s.ws.host.Dialogue().empty());
}

// No keeps everything, supervisor mode included. Yes followed by a cancelled dialog ends
// supervisor mode but keeps the schedule. Yes followed by a chosen file opens that file.
TEST(GroupFileCommands, OpenGroupAsksThenEndsSupervisorModeBeforeTheDialog) {
    {
        EditedGroup s;
        s.ws.host.yesNoAnswers.push_back(false);
        s.ws.groupFiles.OpenGroup();
        EXPECT_EQ(Shown(s.ws.host), Strings{kGroupOpenQuestion});
        EXPECT_TRUE(s.ws.state.supervisor);
        s.ExpectUnchangedButSupervisor();
    }
    {
        EditedGroup s;
        s.ws.host.yesNoAnswers.push_back(true);
        // An empty file answer stands for Cancel in the file dialog.
        s.ws.host.fileAnswers.push_back(std::nullopt);
        s.ws.groupFiles.OpenGroup();
        EXPECT_EQ(Shown(s.ws.host), (Strings{kGroupOpenQuestion, "file:Open Group File"}));
        // The dialog was asked for with the settings OpenGroupDialog gives.
        EXPECT_EQ(s.ws.host.fileRequests.at(0), OpenGroupDialog());
        EXPECT_FALSE(s.ws.state.supervisor);
        s.ExpectUnchangedButSupervisor();
    }
    {
        EditedGroup s;
        s.ws.host.yesNoAnswers.push_back(true);
        s.ws.host.fileAnswers.push_back(s.dir / "h.mvd");
        s.ws.groupFiles.OpenGroup();
        EXPECT_EQ(Texts(s.ws.state.groupList), Strings{"other"});
        EXPECT_FALSE(s.ws.state.supervisor);
    }
}

// A failed open shows its message and leaves the open group schedule whole, so Save Group then
// writes the edits rather than an emptied schedule.
TEST(GroupFileCommands, FailedOpenKeepsTheGroupSchedule) {
    const std::string valid = ScheduleBytes(ScheduleKind::GroupKind, {"n1", "n2"}, "pw");
    std::string newer = valid;
    // Swapping the version marker for a later one of the same length keeps every other byte in
    // place.
    newer.replace(newer.find("2.2.0G"), 6, "2.3.0G");
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string_view message;
    };
    // Each case makes bad.mvd its own way: not at all, as a schedule of the other kind, with its
    // last three bytes cut off, cut to nine bytes, or with a newer version.
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, "Cannot open group file"},
        {"private file",
         [](const std::string& p) { WriteBytes(p, ScheduleBytes(ScheduleKind::PrivateKind, {})); },
         "Not a valid group file"},
        {"cut in the items",
         [&](const std::string& p) { WriteBytes(p, valid.substr(0, valid.size() - 3)); },
         "Error reading file"},
        {"cut in the password", [&](const std::string& p) { WriteBytes(p, valid.substr(0, 9)); },
         "Error reading file"},
        {"newer version", [&](const std::string& p) { WriteBytes(p, newer); },
         "You need a newer version of Marvend to read this file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditedGroup s;
        c.make(s.dir / "bad.mvd");
        EXPECT_FALSE(s.ws.groupFiles.OpenGroupFile(s.dir / "bad.mvd"));
        EXPECT_EQ(s.ws.host.Dialogue(), Strings{FileError(c.message)});
        // A failed open leaves supervisor mode as it was, unlike Open Group after a Yes.
        EXPECT_TRUE(s.ws.state.supervisor);
        s.ExpectUnchangedButSupervisor();

        // groupFile still names g.mvd, so SaveGroup writes there without a dialog. The file then
        // holds both items and the first password.
        s.ws.groupFiles.SaveGroup();
        EXPECT_EQ(TempDir::ReadFile(s.dir / "g.mvd"),
                  ScheduleBytes(ScheduleKind::GroupKind, {"shared", "edited"}, "stored-form"));
    }
}

TEST(GroupFileCommands, SaveGroupEndsSupervisorModeAndWritesThePassword) {
    TempDir dir;
    Workstation ws;
    // A group schedule begun by adding an item, with a password set on the way.
    ws.state.groupPassword = "stored-form";
    ws.state.supervisor = true;
    AddGroupItem(ws.state, "first");

    ws.host.fileAnswers.push_back(dir / "new.mvd");
    // With no file name, SaveGroup goes on to the Save Group File As dialog.
    ws.groupFiles.SaveGroup();
    EXPECT_EQ(Shown(ws.host), Strings{"file:Save Group File As"});
    EXPECT_EQ(ws.host.fileRequests.at(0), SaveGroupDialog());
    EXPECT_FALSE(ws.state.supervisor);
    EXPECT_FALSE(ws.state.groupModified);
    EXPECT_EQ(ws.state.groupFile, dir / "new.mvd");
    EXPECT_EQ(TempDir::ReadFile(dir / "new.mvd"),
              ScheduleBytes(ScheduleKind::GroupKind, {"first"}, "stored-form"));
    // A stamp of the written file is recorded along with its name.
    ASSERT_TRUE(ws.state.groupFileStamp);
}

TEST(GroupFileCommands, SaveGroupAsCancelledStillEndsSupervisorMode) {
    EditedGroup s;
    s.ws.host.fileAnswers.push_back(std::nullopt);
    s.ws.groupFiles.SaveGroupAs();
    EXPECT_FALSE(s.ws.state.supervisor);
    s.ExpectUnchangedButSupervisor();
}

TEST(GroupFileCommands, SaveThatCannotCreateTheFileOnlyEndsSupervisorMode) {
    EditedGroup s;
    // A plain file named plain makes plain/g.mvd impossible to create, since a file cannot hold
    // another file.
    WriteBytes(s.dir / "plain", "a file, not a folder");
    s.ws.state.groupFile = s.dir / "plain/g.mvd";
    const auto stamp = s.ws.state.groupFileStamp;
    s.ws.groupFiles.SaveGroup();
    // The system's reason follows the message.
    EXPECT_EQ(s.ws.host.Dialogue(),
              Strings{FileError("Cannot save group file\n\nCannot create a file in " +
                                s.dir.path() + "/plain: Not a directory")});
    // Even a failed save ends supervisor mode. The schedule stays modified, and the file name and
    // stamp keep their former values.
    EXPECT_FALSE(s.ws.state.supervisor);
    EXPECT_TRUE(s.ws.state.groupModified);
    EXPECT_EQ(s.ws.state.groupFile, s.dir / "plain/g.mvd");
    EXPECT_EQ(s.ws.state.groupFileStamp, stamp);
}

TEST(GroupFileCommands, CloseGroup) {
    {
        EditedGroup s;
        s.ws.host.yesNoAnswers.push_back(false);
        // A No returns false and changes nothing.
        EXPECT_FALSE(s.ws.groupFiles.CloseGroup());
        EXPECT_EQ(Shown(s.ws.host), Strings{kGroupCloseQuestion});
        EXPECT_TRUE(s.ws.state.supervisor);
        s.ExpectUnchangedButSupervisor();
    }
    {
        EditedGroup s;
        // The group list is made the active one so the test can see Close Group hand activity back
        // to the private list.
        s.ws.state.activeList = kGroupListActive;
        s.ws.host.yesNoAnswers.push_back(true);
        // A Yes returns true and clears the whole group state, password and supervisor mode
        // included, and hides the list box.
        EXPECT_TRUE(s.ws.groupFiles.CloseGroup());
        const auto& state = s.ws.state;
        EXPECT_FALSE(state.groupMode);
        EXPECT_FALSE(state.displayGroup);
        EXPECT_FALSE(state.groupListBox);
        EXPECT_TRUE(state.groupList.empty());
        EXPECT_EQ(state.groupFile, "");
        EXPECT_EQ(state.groupPassword, "");
        EXPECT_FALSE(state.groupModified);
        EXPECT_FALSE(state.supervisor);
        EXPECT_EQ(state.activeList, kPrivateListActive);
        EXPECT_EQ(s.ws.host.EventsStartingWith("group-list:").back(), "group-list:hidden");
    }
}

TEST(GroupFileCommands, RememberedGroupFile) {
    TempDir dir;
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"remembered"}));
    {
        Workstation ws;
        // The remembered file is read from MARVEND.INI in the workstation's own configuration
        // directory, under Options and GroupFile.
        WriteBytes(ws.config / "MARVEND.INI", "[Options]\nGroupFile=" + (dir / "g.mvd") + "\n");
        ws.files.OpenRememberedGroupFile();
        EXPECT_EQ(Texts(ws.state.groupList), Strings{"remembered"});
        EXPECT_TRUE(ws.state.groupMode);
    }
    {
        Workstation ws;
        // A section and key written in lower case are still found, and the value (none) opens
        // nothing and shows nothing.
        WriteBytes(ws.config / "MARVEND.INI", "[options]\ngroupfile=(none)\n");
        ws.files.OpenRememberedGroupFile();
        EXPECT_FALSE(ws.state.groupMode);
        EXPECT_TRUE(ws.host.Dialogue().empty());
    }
    {
        Workstation ws;
        WriteBytes(ws.config / "MARVEND.INI", "[Options]\nGroupFile=" + (dir / "gone.mvd") + "\n");
        ws.files.OpenRememberedGroupFile();
        // A remembered file that is gone shows the same message as a failed open of a missing
        // group file.
        EXPECT_EQ(ws.host.Dialogue(), Strings{FileError("Cannot open group file")});
    }
}

}  // namespace
}  // namespace marvend
