// SPDX-License-Identifier: MIT
#include "files/command_line_files.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "files/file_flow_fixture.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

// CommandLineNames splits the text on runs of spaces and keeps at most two names. In the last case
// the four spaces count as one break and "extra" is dropped. A trailing space adds nothing. As the
// second case shows, text that begins with a space gives no names at all.
TEST(CommandLineFiles, NamesFromTheCommandLineText) {
    const struct {
        std::string text;
        Strings names;
    } cases[] = {
        {"", {}},
        {" a.mvd", {}},
        {"a.mvd", {"a.mvd"}},
        {"a.mvd ", {"a.mvd"}},
        {"a.mvd b.mvd", {"a.mvd", "b.mvd"}},
        {"p.mvd    g.mvd extra", {"p.mvd", "g.mvd"}},
    };
    // The text is printed in quotes so that a failing case shows its leading or trailing spaces.
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineNames(c.text), c.names) << '"' << c.text << '"';
    }
}

// Each name is opened by the kind its header shows; a second name of the first one's kind, and
// names of neither kind, are skipped without a message.
TEST(CommandLineFiles, OpensEachFileByItsKind) {
    // There are two files of each kind, so a second file of an already opened kind can be offered,
    // and one file that is no schedule at all.
    TempDir dir;
    WriteBytes(dir / "a.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"from a"}));
    WriteBytes(dir / "b.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"from b"}));
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"from g"}));
    WriteBytes(dir / "h.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"from h"}));
    WriteBytes(dir / "x.txt", "just some text");
    // Each row lists the names in the order given and the file each kind should end with. A wrong
    // or unknown kind, or a missing file, is skipped and the next name is still tried. The row
    // with an empty first name opens nothing, not even the a.mvd after it.
    const struct {
        Strings names;
        std::string privateFile;
        std::string groupFile;
    } cases[] = {
        {{"a.mvd", "b.mvd"}, "a.mvd", ""},
        {{"g.mvd", "a.mvd"}, "a.mvd", "g.mvd"},
        {{"g.mvd", "h.mvd"}, "", "g.mvd"},
        {{"x.txt", "a.mvd"}, "a.mvd", ""},
        {{"missing.mvd", "a.mvd"}, "a.mvd", ""},
        {{"a.mvd", "x.txt"}, "a.mvd", ""},
        {{"", "a.mvd"}, "", ""},
        {{"a.mvd", "g.mvd", "h.mvd"}, "a.mvd", "g.mvd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.names));
        Workstation ws;
        Strings paths;
        for (const auto& name : c.names) {
            // An empty name is passed on empty rather than joined to the directory, so the call
            // really sees an empty path.
            paths.push_back(name.empty() ? "" : dir / name);
        }
        ws.files.OpenCommandLineFiles(paths);
        // An empty expected name means that kind stayed closed; otherwise the state holds the full
        // path that was handed in.
        EXPECT_EQ(ws.state.privateFile, c.privateFile.empty() ? "" : dir / c.privateFile);
        EXPECT_EQ(ws.state.groupFile, c.groupFile.empty() ? "" : dir / c.groupFile);
        // Group mode is on exactly when a group file was opened.
        EXPECT_EQ(ws.state.groupMode, !c.groupFile.empty());
        // Skipping a name is silent: nothing lands in the host's dialogue.
        EXPECT_TRUE(ws.host.Dialogue().empty());
    }
}

TEST(CommandLineFiles, TheGroupFileOpensFirstAndNamesStayAsWritten) {
    TempDir dir;
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"group item"}));
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"private item"}));
    // The names are relative, so the call runs from the temporary directory, and the former
    // directory comes back at once, before any check.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    Workstation ws;
    OpenCommandLineFiles("g.mvd    p.mvd extra", ws.privateFiles, ws.groupFiles);
    std::filesystem::current_path(previous);

    // Both names are kept as they were written, not turned into full paths.
    EXPECT_EQ(ws.state.groupFile, "g.mvd");
    EXPECT_EQ(ws.state.privateFile, "p.mvd");
    EXPECT_EQ(Texts(ws.state.groupList), Strings{"group item"});
    EXPECT_EQ(Texts(ws.state.privateList), Strings{"private item"});
    EXPECT_EQ(ws.host.EventsStartingWith("group-list:shown").size(), 1u);
}

// The kind is probed without the version; the open that follows refuses what it cannot read.
TEST(CommandLineFiles, AFileOfAKnownKindThatCannotBeReadShowsItsMessage) {
    TempDir dir;
    // The version marker is swapped for a later one of the same length, so every other byte keeps
    // its place.
    std::string newer = ScheduleBytes(ScheduleKind::PrivateKind, {"later"});
    newer.replace(newer.find("2.2.0P"), 6, "2.3.0P");
    WriteBytes(dir / "new.mvd", newer);
    Workstation ws;
    ws.files.OpenCommandLineFiles({dir / "new.mvd"});
    // Only the version message is shown, and the private file stays closed.
    EXPECT_EQ(ws.host.Dialogue(),
              Strings{FileError("You need a newer version of Marvend to read this file")});
    EXPECT_EQ(ws.state.privateFile, "");
}

// Files a second start hands over replace schedules only after the questions of Open and Open
// Group; a No keeps that schedule and its changes, and the other file still opens.
TEST(CommandLineFiles, ForwardedFilesAskAboutUnsavedChanges) {
    // These are the question events as the scripted host records them: the title, a bar, then the
    // text of the Open or the Open Group question.
    const std::string kPrivateQuestion =
        "ask:Marvend|" + std::string(DiscardQuestionText(DiscardQuestion::PrivateOpen));
    const std::string kGroupQuestion =
        "ask:Marvend|" + std::string(DiscardQuestionText(DiscardQuestion::GroupOpen));
    TempDir dir;
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"from p"}));
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"from g"}));
    // With nothing unsaved, no question is asked and both files open. With unsaved private items
    // and a No, only the private question comes and only the group file opens. With both unsaved,
    // a Yes then a No opens the private file and keeps the group schedule.
    const struct {
        bool privateChanged;
        bool groupChanged;
        std::deque<bool> answers;
        std::vector<std::string> questions;
        bool privateOpened;
        bool groupOpened;
    } cases[] = {
        {false, false, {}, {}, true, true},
        {true, false, {false}, {kPrivateQuestion}, false, true},
        {true, true, {true, false}, {kPrivateQuestion, kGroupQuestion}, true, false},
    };
    for (const auto& c : cases) {
        Workstation ws;
        if (c.privateChanged) {
            AddPrivateItem(ws.state, "unsaved");
        }
        if (c.groupChanged) {
            AddGroupItem(ws.state, "unsaved group");
            // The group edit is made in supervisor mode, so the check below can see whether
            // letting in the group file ended it.
            ws.state.supervisor = true;
        }
        // The answers are used in order, one per question.
        ws.host.yesNoAnswers = c.answers;
        ws.files.OpenForwardedFiles({dir / "p.mvd", dir / "g.mvd"});

        EXPECT_EQ(ws.host.EventsStartingWith("ask:"), c.questions);
        EXPECT_EQ(Texts(ws.state.privateList), c.privateOpened
                                                   ? std::vector<std::string>{"from p"}
                                                   : std::vector<std::string>{"unsaved"});
        EXPECT_EQ(ws.state.groupFile.empty(), !c.groupOpened);
        // The private schedule stays marked modified only when a No kept the unsaved item.
        EXPECT_EQ(ws.state.privateModified, c.privateChanged && !c.privateOpened);
        EXPECT_EQ(ws.state.supervisor, c.groupChanged && !c.groupOpened)
            << "a group file let in ends supervisor mode, as Open Group does";
        // Every scripted answer was used, so no expected question went unasked.
        EXPECT_TRUE(ws.host.AllAnswersUsed());
    }
}

}  // namespace
}  // namespace marvend
