// SPDX-License-Identifier: MIT
#include "files/private_file_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/profile.h"
#include "files/file_flow_fixture.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

/// Every write of a save fails as on a full disk.
class FullDisk : public SaveFileSystem {
  public:
    // Every call fails with ENOSPC, so no byte of a save ever reaches the disk.
    ssize_t Write(int, const void*, std::size_t) override {
        errno = ENOSPC;
        return -1;
    }
};

// Replaces the first occurrence of from with to; the expectation reports a schedule that lacks the
// marker.
std::string WithVersion(std::string bytes, std::string_view from, std::string_view to) {
    const auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    return bytes;
}

// Opens through the file dialogue, saves a copy under a new name, saves an edit, then reads the
// copy on a second workstation.
TEST(PrivateFileCommands, OpenEditSaveAndReopenByteForByte) {
    TempDir dir;
    const std::string original = ScheduleBytes(ScheduleKind::PrivateKind, {"alpha", "beta"});
    WriteBytes(dir / "a.mvd", original);

    Workstation first;
    first.host.fileAnswers.push_back(dir / "a.mvd");
    first.privateFiles.Open();
    ASSERT_EQ(first.host.fileRequests.size(), 1u);
    // The open dialogue was requested once, with the private-file settings.
    EXPECT_EQ(first.host.fileRequests[0], OpenPrivateDialog());
    EXPECT_EQ(Texts(first.state.privateList), (Strings{"alpha", "beta"}));
    EXPECT_EQ(first.state.privateListBox.GetCount(), 2);
    EXPECT_EQ(first.state.privateFile, dir / "a.mvd");
    EXPECT_FALSE(first.state.privateModified);

    // Saved unchanged under another name, the file is the same byte for byte.
    first.host.fileAnswers.push_back(dir / "copy.mvd");
    // Save As also switches the open file to the new name, so the later Save writes copy.mvd.
    first.privateFiles.SaveAs();
    EXPECT_EQ(TempDir::ReadFile(dir / "copy.mvd"), original);
    EXPECT_EQ(first.state.privateFile, dir / "copy.mvd");

    AddPrivateItem(first.state, "gamma");
    first.privateFiles.Save();
    EXPECT_FALSE(first.state.privateModified);
    EXPECT_EQ(TempDir::ReadFile(dir / "copy.mvd"),
              ScheduleBytes(ScheduleKind::PrivateKind, {"alpha", "beta", "gamma"}));
    // No dialogue at all across the open, Save As and Save.
    EXPECT_TRUE(first.host.Dialogue().empty());

    Workstation second;
    ASSERT_TRUE(second.privateFiles.OpenPrivateFile(dir / "copy.mvd"));
    EXPECT_EQ(Texts(second.state.privateList), (Strings{"alpha", "beta", "gamma"}));
    // A fresh open shows the same list box lines as the workstation that made the edit.
    EXPECT_EQ(Lines(second.state.privateListBox), Lines(first.state.privateListBox));
}

// Save with no file open falls back to Save As and writes an empty schedule to the chosen name.
TEST(PrivateFileCommands, SaveWithNoFileRunsSaveAs) {
    TempDir dir;
    Workstation ws;
    ws.host.fileAnswers.push_back(dir / "new.mvd");
    ws.privateFiles.Save();
    EXPECT_EQ(Shown(ws.host), Strings{"file:Save File As"});
    EXPECT_EQ(ws.host.fileRequests.at(0), SavePrivateDialog());
    EXPECT_EQ(TempDir::ReadFile(dir / "new.mvd").size(), 31u);  // an empty schedule
    EXPECT_EQ(ws.state.privateFile, dir / "new.mvd");
}

// A workstation with a.mvd open and one unsaved edit.
struct EditedSchedule {
    // Opens a.mvd, which holds one item, and adds one unsaved item; b.mvd is another valid
    // schedule for tests that switch files.
    EditedSchedule() {
        WriteBytes(dir / "a.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"alpha"}));
        WriteBytes(dir / "b.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"other"}));
        EXPECT_TRUE(ws.privateFiles.OpenPrivateFile(dir / "a.mvd"));
        AddPrivateItem(ws.state, "edited");
    }
    // Checks the edited list, the list box, the file name, the modified flag, and that a.mvd on
    // disk still holds just the original item.
    void ExpectUnchanged() const {
        EXPECT_EQ(Texts(ws.state.privateList), (Strings{"alpha", "edited"}));
        EXPECT_EQ(ws.state.privateListBox.GetCount(), 2);
        EXPECT_EQ(ws.state.privateFile, dir / "a.mvd");
        EXPECT_TRUE(ws.state.privateModified);
        EXPECT_EQ(TempDir::ReadFile(dir / "a.mvd"),
                  ScheduleBytes(ScheduleKind::PrivateKind, {"alpha"}));
    }
    // dir is declared before ws, so the workstation is destroyed before its folder is removed.
    TempDir dir;
    Workstation ws;
};

// Each case gets a fresh edited schedule; AllAnswersUsed proves the flow asked exactly the
// scripted questions, no fewer.
TEST(PrivateFileCommands, NoAndCancelLeaveEverythingAsItWas) {
    const std::string openQuestion = "ask:Marvend|Private file modified.  Open new file anyway?";
    const std::string closeQuestion = "ask:Marvend|Private file modified.  Close anyway?";
    struct Case {
        const char* name;
        std::function<void(EditedSchedule&)> act;
        Strings events;
    };
    const std::vector<Case> cases = {
        {"Open, No",
         [](EditedSchedule& s) {
             s.ws.host.yesNoAnswers.push_back(false);
             s.ws.privateFiles.Open();
         },
         {openQuestion}},
        {"Open, Yes, Cancel",
         [](EditedSchedule& s) {
             s.ws.host.yesNoAnswers.push_back(true);
             // A missing answer stands for a cancelled file dialogue.
             s.ws.host.fileAnswers.push_back(std::nullopt);
             s.ws.privateFiles.Open();
         },
         {openQuestion, "file:Open File"}},
        {"Save As, Cancel",
         [](EditedSchedule& s) {
             s.ws.host.fileAnswers.push_back(std::nullopt);
             s.ws.privateFiles.SaveAs();
         },
         {"file:Save File As"}},
        {"Close, No",
         [](EditedSchedule& s) {
             s.ws.host.yesNoAnswers.push_back(false);
             // Close reports false when the user declines to drop the edits.
             EXPECT_FALSE(s.ws.privateFiles.Close());
         },
         {closeQuestion}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSchedule s;
        c.act(s);
        EXPECT_EQ(Shown(s.ws.host), c.events);
        EXPECT_TRUE(s.ws.host.AllAnswersUsed());
        s.ExpectUnchanged();
    }
}

// Yes to the question and b.mvd from the dialogue replace the edits with b.mvd's contents, no
// longer modified.
TEST(PrivateFileCommands, OpenWithYesReplacesTheEditedSchedule) {
    EditedSchedule s;
    s.ws.host.yesNoAnswers.push_back(true);
    s.ws.host.fileAnswers.push_back(s.dir / "b.mvd");
    s.ws.privateFiles.Open();
    EXPECT_EQ(Texts(s.ws.state.privateList), Strings{"other"});
    EXPECT_EQ(s.ws.state.privateFile, s.dir / "b.mvd");
    EXPECT_FALSE(s.ws.state.privateModified);
}

// Close on the modified schedule asks and empties everything; a second Close on an unmodified
// b.mvd asks nothing, so the single question stays the only one shown.
TEST(PrivateFileCommands, CloseAsksOnlyWhenModifiedAndForgetsTheFile) {
    EditedSchedule s;
    s.ws.host.yesNoAnswers.push_back(true);
    EXPECT_TRUE(s.ws.privateFiles.Close());
    EXPECT_TRUE(s.ws.state.privateList.empty());
    EXPECT_EQ(s.ws.state.privateListBox.GetCount(), 0);
    EXPECT_EQ(s.ws.state.privateFile, "");
    EXPECT_FALSE(s.ws.state.privateModified);

    ASSERT_TRUE(s.ws.privateFiles.OpenPrivateFile(s.dir / "b.mvd"));
    EXPECT_TRUE(s.ws.privateFiles.Close());
    EXPECT_EQ(Shown(s.ws.host), Strings{"ask:Marvend|Private file modified.  Close anyway?"});
    EXPECT_TRUE(s.ws.state.privateList.empty());
}

// A read that fails at any step shows its message and keeps the edited schedule, so a later Save
// writes the edits and never an emptied list.
TEST(PrivateFileCommands, FailedOpenKeepsTheEditedSchedule) {
    // Two items, so cutting the last five bytes lands inside the items.
    const std::string valid = ScheduleBytes(ScheduleKind::PrivateKind, {"new one", "new two"});
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string_view message;
    };
    // A FIFO with no writer must fail at once rather than wait; an empty or cut file fails while
    // reading; a group file or a raised minor version fails on its header.
    const std::vector<Case> cases = {
        {"missing", [](const std::string&) {}, "Cannot open private file"},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "Cannot open private file"},
        {"a pipe nobody writes to", [](const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         "Cannot open private file"},
        {"empty file", [](const std::string& p) { WriteBytes(p, ""); }, "Error reading file"},
        {"cut in the items",
         [&](const std::string& p) { WriteBytes(p, valid.substr(0, valid.size() - 5)); },
         "Error reading file"},
        {"group file",
         [](const std::string& p) { WriteBytes(p, ScheduleBytes(ScheduleKind::GroupKind, {"g"})); },
         "Not a valid private file"},
        {"newer version",
         [&](const std::string& p) { WriteBytes(p, WithVersion(valid, "2.2.0P", "2.3.0P")); },
         "You need a newer version of Marvend to read this file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSchedule s;
        c.make(s.dir / "bad.mvd");
        EXPECT_FALSE(s.ws.privateFiles.OpenPrivateFile(s.dir / "bad.mvd"));
        // Each failure shows exactly one error, with no icon.
        EXPECT_EQ(s.ws.host.Dialogue(), Strings{FileError(c.message)});
        EXPECT_EQ(s.ws.host.lastMessageIcon, MessageIcon::None);
        s.ExpectUnchanged();

        // The failed open left a.mvd as the open file, so Save writes the edits there.
        s.ws.privateFiles.Save();
        EXPECT_EQ(TempDir::ReadFile(s.dir / "a.mvd"),
                  ScheduleBytes(ScheduleKind::PrivateKind, {"alpha", "edited"}));
    }
}

// The target's folder is a regular file, so creating the file fails with ENOTDIR, reported with
// the folder's path.
TEST(PrivateFileCommands, SaveThatCannotCreateTheFileChangesNothing) {
    EditedSchedule s;
    WriteBytes(s.dir / "plain", "a file, not a folder");
    const std::string path = s.dir / "plain/new.mvd";  // its folder is a regular file
    EXPECT_FALSE(s.ws.privateFiles.SavePrivateFile(path));
    EXPECT_EQ(s.ws.host.Dialogue(),
              Strings{FileError("Cannot save private file\n\nCannot create a file in " +
                                s.dir.path() + "/plain: Not a directory")});
    EXPECT_EQ(TempDir::ReadFile(s.dir / "plain"), "a file, not a folder");
    s.ExpectUnchanged();
}

// With every write failing, the save reports a stop-icon message and the old file stays byte for
// byte.
TEST(PrivateFileCommands, WriteFailureGivesTheGenericReportAndKeepsTheOldFile) {
    TempDir dir;
    const std::string original = ScheduleBytes(ScheduleKind::PrivateKind, {"alpha"});
    WriteBytes(dir / "a.mvd", original);
    MainWindowState state;
    ScriptedUiHost host;
    FullDisk disk;
    PrivateFileCommands files(state, host, disk);
    ASSERT_TRUE(files.OpenPrivateFile(dir / "a.mvd"));
    AddPrivateItem(state, "edited");

    files.Save();
    ASSERT_EQ(host.Dialogue().size(), 1u);
    EXPECT_EQ(host.Dialogue()[0].rfind("message:marvend|", 0), 0u) << host.Dialogue()[0];
    EXPECT_EQ(host.lastMessageIcon, MessageIcon::Stop);
    EXPECT_EQ(TempDir::ReadFile(dir / "a.mvd"), original);
    // Exactly one entry in the folder: the failed save leaves no partial or extra file beside
    // a.mvd.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(state.privateFile, dir / "a.mvd");
    EXPECT_TRUE(state.privateModified);
}

// An empty ini string means no settings file is written; "(none)" opens nothing silently, while an
// empty value or "(NONE)" is tried as a file name and fails.
TEST(PrivateFileCommands, RememberedPrivateFile) {
    TempDir dir;
    WriteBytes(dir / "r.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"remembered"}));
    struct Case {
        std::string ini;  // empty = no settings file
        Strings texts;
        Strings dialogue;
    };
    const std::vector<Case> cases = {
        {"", {}, {}},
        {"[Options]\nPrivateFile=(none)\n", {}, {}},
        {"[Options]\nPrivateFile=" + (dir / "r.mvd") + "\n", {"remembered"}, {}},
        // An empty value, and the marker in capitals, are names that cannot be opened.
        {"[Options]\nPrivateFile=\n", {}, {FileError("Cannot open private file")}},
        {"[Options]\nPrivateFile=(NONE)\n", {}, {FileError("Cannot open private file")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        Workstation ws;
        if (!c.ini.empty()) {
            WriteBytes(ws.config / "MARVEND.INI", c.ini);
        }
        ws.files.OpenRememberedPrivateFile();
        EXPECT_EQ(Texts(ws.state.privateList), c.texts);
        EXPECT_EQ(ws.host.Dialogue(), c.dialogue);
    }
}

// The open private file is written as its path; the group key, with no group file open, gets
// "(none)".
TEST(PrivateFileCommands, WriteFileKeysWritesTheOpenFilesOrNone) {
    Workstation ws;
    ws.state.privateFile = "/home/pat/mine.mvd";
    ws.files.WriteFileKeys();
    const Profile ini(TempDir::ReadFile(ws.config / "MARVEND.INI"));
    EXPECT_EQ(ini.Find("Options", "PrivateFile"), "/home/pat/mine.mvd");
    EXPECT_EQ(ini.Find("Options", "GroupFile"), "(none)");
    EXPECT_TRUE(ws.host.Dialogue().empty());
}

// A folder at the settings path makes the write fail, which must be reported once as a message.
TEST(PrivateFileCommands, AFailedWriteOfTheFileKeysIsReported) {
    Workstation ws;
    std::filesystem::create_directory(ws.config / "MARVEND.INI");
    ws.files.WriteFileKeys();
    ASSERT_EQ(ws.host.Dialogue().size(), 1u);
    EXPECT_EQ(ws.host.Dialogue()[0].rfind("message:marvend|Cannot write the settings file", 0), 0u)
        << ws.host.Dialogue()[0];
}

}  // namespace
}  // namespace marvend
