// SPDX-License-Identifier: MIT
// Two workstations save one file: every save compares the file with the version its copy was read
// from or last wrote, and asks before it overwrites another workstation's change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/file_flow_fixture.h"
#include "files/file_stamp.h"
#include "storage/file_lock.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

std::string Question(const std::string& path) {
    return "ask:Marvend|" + path +
           " was changed by another workstation since you opened it.\n\n"
           "Yes: overwrite it with your copy.\n"
           "No: open the other workstation's version; your changes are dropped.\n"
           "Cancel: keep your changes unsaved.";
}

Strings GroupFileTexts(const std::string& path) {
    return Texts(ReadScheduleFile(path, ScheduleKind::GroupKind).file.list);
}

// Two supervisors have the group file open; each adds an item. A saves first.
struct TwoSupervisors {
    TwoSupervisors() {
        WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form"));
        for (Workstation* ws : {&a, &b}) {
            EXPECT_TRUE(ws->groupFiles.OpenGroupFile(path));
            ws->state.supervisor = true;
            ws->host.events.clear();
        }
        AddGroupItem(a.state, "from A");
        AddGroupItem(b.state, "from B");
        a.groupFiles.SaveGroup();
        EXPECT_EQ(GroupFileTexts(path), (Strings{"shared", "from A"}));
    }

    TempDir dir;
    std::string path = dir / "group.mvd";
    Workstation a;
    Workstation b;
};

TEST(SaveConflict, TheSecondSupervisorIsAskedAndDecides) {
    struct Case {
        YesNoCancel answer;
        Strings file;   // what the shared file holds afterwards
        Strings bList;  // and B's group schedule
        bool bModified;
    };
    const Case cases[] = {
        {YesNoCancel::Yes, {"shared", "from B"}, {"shared", "from B"}, false},
        {YesNoCancel::No, {"shared", "from A"}, {"shared", "from A"}, false},
        {YesNoCancel::Cancel, {"shared", "from A"}, {"shared", "from B"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        TwoSupervisors s;
        s.b.host.yesNoCancelAnswers = {c.answer};
        s.b.groupFiles.SaveGroup();
        EXPECT_EQ(Shown(s.b.host), Strings{Question(s.path)});
        EXPECT_EQ(GroupFileTexts(s.path), c.file);
        EXPECT_EQ(Texts(s.b.state.groupList), c.bList);
        EXPECT_EQ(Lines(*s.b.state.groupListBox).size(), c.bList.size());
        EXPECT_EQ(s.b.state.groupModified, c.bModified);
        EXPECT_FALSE(s.b.state.supervisor);
        // After Yes or No, B's copy is the file's version: its next save asks nothing.
        if (!c.bModified) {
            s.b.groupFiles.SaveGroup();
            EXPECT_EQ(Shown(s.b.host).size(), 1u);
        }
    }
}

// A plain user, who knows no password, chooses Save Group on a copy read before the supervisor
// saved: nothing is written unless the user says so.
TEST(SaveConflict, APlainUsersStaleSaveGroupWritesNothing) {
    TempDir dir;
    const std::string path = dir / "group.mvd";
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form"));
    Workstation supervisor;
    Workstation plain;
    ASSERT_TRUE(supervisor.groupFiles.OpenGroupFile(path));
    ASSERT_TRUE(plain.groupFiles.OpenGroupFile(path));
    supervisor.state.supervisor = true;
    AddGroupItem(supervisor.state, "newer");
    supervisor.groupFiles.SaveGroup();

    plain.host.yesNoCancelAnswers = {YesNoCancel::Cancel};
    plain.groupFiles.SaveGroup();
    EXPECT_EQ(Shown(plain.host), Strings{Question(path)});
    EXPECT_EQ(GroupFileTexts(path), (Strings{"shared", "newer"}));
}

TEST(SaveConflict, ThePrivateFileIsComparedToo) {
    TempDir dir;
    const std::string path = dir / "mine.mvd";
    WriteBytes(path, ScheduleBytes(ScheduleKind::PrivateKind, {"one"}));
    Workstation here;
    Workstation there;
    ASSERT_TRUE(here.privateFiles.OpenPrivateFile(path));
    ASSERT_TRUE(there.privateFiles.OpenPrivateFile(path));
    AddPrivateItem(there.state, "there");
    there.privateFiles.Save();
    AddPrivateItem(here.state, "here");

    here.host.yesNoCancelAnswers = {YesNoCancel::Cancel, YesNoCancel::No};
    here.privateFiles.Save();
    EXPECT_EQ(Texts(ReadScheduleFile(path, ScheduleKind::PrivateKind).file.list),
              (Strings{"one", "there"}));
    EXPECT_TRUE(here.state.privateModified);
    here.privateFiles.Save();
    EXPECT_EQ(Shown(here.host), (Strings{Question(path), Question(path)}));
    EXPECT_EQ(Texts(here.state.privateList), (Strings{"one", "there"}));
    EXPECT_FALSE(here.state.privateModified);

    // Save As onto another existing file: its dialog asked before replacing it.
    const std::string other = dir / "other.mvd";
    WriteBytes(other, ScheduleBytes(ScheduleKind::PrivateKind, {"other"}));
    here.host.fileAnswers = {other};
    here.privateFiles.SaveAs();
    EXPECT_EQ(Texts(ReadScheduleFile(other, ScheduleKind::PrivateKind).file.list),
              (Strings{"one", "there"}));
    EXPECT_EQ(Shown(here.host).size(), 3u);  // the dialog only
}

// A group file that was saved and then replaced by another workstation's Save Group As.
TEST(SaveConflict, AFileThatAppearedSinceIsNotOverwrittenUnasked) {
    TempDir dir;
    const std::string path = dir / "new.mvd";
    Workstation ws;
    ws.state.supervisor = true;
    AddGroupItem(ws.state, "mine");
    ws.state.groupFile = path;  // expected absent: nothing was read from it
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"theirs"}, "form"));
    ws.host.yesNoCancelAnswers = {YesNoCancel::Cancel};
    ws.groupFiles.SaveGroup();
    EXPECT_EQ(Shown(ws.host), Strings{Question(path)});
    EXPECT_EQ(GroupFileTexts(path), Strings{"theirs"});
}

// Another program holds the file's lock for longer than a save waits: nothing is written, the
// edits stay, and the user is told why.
TEST(SaveConflict, ALockHeldTooLongFailsTheSaveAndKeepsTheEdits) {
    TwoSupervisors s;
    s.a.state.supervisor = true;
    AddGroupItem(s.a.state, "A again");
    SaveFileSystem fs;
    FileLock held = LockFileAt(fs, s.path, std::chrono::milliseconds(0));
    ASSERT_TRUE(held.held());
    s.a.groupFiles.SetLockWait(std::chrono::milliseconds(60));
    s.a.groupFiles.SaveGroup();
    ReleaseFileLock(fs, held);
    ASSERT_EQ(Shown(s.a.host).size(), 1u);
    EXPECT_EQ(Shown(s.a.host)[0].rfind(FileError("Cannot save group file\n\nAnother program"), 0),
              0u)
        << Shown(s.a.host)[0];
    EXPECT_TRUE(s.a.state.groupModified);
    EXPECT_EQ(GroupFileTexts(s.path), (Strings{"shared", "from A"}));
}

}  // namespace
}  // namespace marvend
