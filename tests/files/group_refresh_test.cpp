// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/group_file_notice.h"
#include "files/file_flow_fixture.h"
#include "files/file_stamp.h"
#include "files/group_file_commands.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

const std::string kRefreshOpenError = FileNotice("Cannot open group file for refresh");
const std::string kRefreshReadError =
    FileNotice("Error refreshing group file - Exiting Group Mode");

// Two workstations with one group file open: `writer` is the supervisor who changes it, `reader`
// only refreshes.
struct SharedGroupFile {
    SharedGroupFile() {
        WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"shared"}, "form-1"));
        EXPECT_TRUE(writer.groupFiles.OpenGroupFile(path));
        EXPECT_TRUE(reader.groupFiles.OpenGroupFile(path));
        writer.host.events.clear();
        reader.host.events.clear();
    }
    /// The writer unlocks the schedule, adds an item and saves it.
    void WriterAdds(const std::string& text) {
        writer.state.supervisor = true;
        AddGroupItem(writer.state, text);
        writer.groupFiles.SaveGroup();
        ASSERT_FALSE(writer.state.groupModified);
    }
    /// How often the reader's group list box was refilled.
    std::size_t ReaderRefills() const {
        return reader.host.EventsStartingWith("listbox:602").size();
    }

    TempDir dir;
    std::string path = dir / "group.mvd";
    Workstation writer;
    Workstation reader;
};

TEST(GroupRefresh, AChangeByAnotherWorkstationIsReadOnceAndAnOwnSaveNever) {
    SharedGroupFile g;
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.ReaderRefills(), 0u);  // nothing changed

    g.WriterAdds("added");
    g.writer.groupFiles.RefreshGroupFile();
    EXPECT_TRUE(g.writer.host.EventsStartingWith("listbox:602").empty());

    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), (Strings{"shared", "added"}));
    EXPECT_EQ(Lines(*g.reader.state.groupListBox), Lines(*g.writer.state.groupListBox));
    EXPECT_EQ(g.ReaderRefills(), 1u);
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.ReaderRefills(), 1u);
    EXPECT_FALSE(g.reader.state.groupModified);
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
}

TEST(GroupRefresh, TheNewStoredPasswordTakesEffect) {
    SharedGroupFile g;
    g.writer.state.groupPassword = "form-2";
    g.WriterAdds("added");
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.reader.state.groupPassword, "form-2");
}

// A second save within the same second, even of the same size, is a new file: the reader notices
// it by the file's identity.
TEST(GroupRefresh, ASecondSaveWithTheSameTimeAndSizeIsStillNoticed) {
    SharedGroupFile g;
    g.WriterAdds("first");
    g.reader.groupFiles.RefreshGroupFile();
    const GroupFileStamp before = *StampOfPath(g.path);

    g.writer.state.groupList.FindItem(1)->m_text = "FIRST";
    g.writer.groupFiles.SaveGroup();
    const timespec times[2] = {{before.modifiedSeconds, before.modifiedNanoseconds},
                               {before.modifiedSeconds, before.modifiedNanoseconds}};
    ASSERT_EQ(::utimensat(AT_FDCWD, g.path.c_str(), times, 0), 0);
    const GroupFileStamp after = *StampOfPath(g.path);
    ASSERT_EQ(after.modifiedNanoseconds, before.modifiedNanoseconds);
    ASSERT_EQ(after.size, before.size);

    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), (Strings{"shared", "FIRST"}));
}

// A share with whole-second times that keeps the inode of a path: a change written within the
// second of the last read, of the same size, leaves the stamp as it was. The stamp proves nothing
// then, and the next refresh compares the bytes.
TEST(GroupRefresh, AChangeUnderAnUnchangedStampIsFoundByItsBytes) {
    SharedGroupFile g;
    ASSERT_TRUE(g.reader.state.groupFileUnprovenHash.has_value());
    const GroupFileStamp before = *StampOfPath(g.path);
    const int fd = ::open(g.path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string changed = ScheduleBytes(ScheduleKind::GroupKind, {"SHARED"}, "form-1");
    ASSERT_EQ(::pwrite(fd, changed.data(), changed.size(), 0),
              static_cast<ssize_t>(changed.size()));
    const timespec times[2] = {{before.modifiedSeconds, before.modifiedNanoseconds},
                               {before.modifiedSeconds, before.modifiedNanoseconds}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
    ASSERT_EQ(*StampOfPath(g.path), before);

    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), Strings{"SHARED"});
    EXPECT_EQ(g.ReaderRefills(), 1u);
    // The same bytes again: compared, not read into the schedule.
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.ReaderRefills(), 1u);
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
}

TEST(GroupRefresh, AStampSafelyOlderThanTheReadProvesTheFileUnchanged) {
    SharedGroupFile g;
    const timespec anHourAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, g.path.c_str(), anHourAgo, 0), 0);
    g.reader.groupFiles.RefreshGroupFile();  // a new stamp: read once, and now proven
    EXPECT_FALSE(g.reader.state.groupFileUnprovenHash.has_value());
    EXPECT_EQ(g.ReaderRefills(), 1u);

    // Times of a whole-second share, against a read that began at second 100.
    struct Case {
        std::int64_t seconds;
        std::int64_t nanoseconds;
        bool unproven;
    };
    for (const Case& c : {Case{97, 999'999'999, false}, Case{98, 0, false}, Case{98, 1, true},
                          Case{100, 0, true}, Case{101, 0, true}}) {
        GroupFileStamp stamp;
        stamp.modifiedSeconds = c.seconds;
        stamp.modifiedNanoseconds = c.nanoseconds;
        EXPECT_EQ(StampIsUnproven(stamp, 100'000'000'000), c.unproven) << c.seconds;
    }
}

TEST(GroupRefresh, ASupervisorsChangesAreNeverReplaced) {
    SharedGroupFile g;
    g.WriterAdds("from the writer");
    g.reader.state.supervisor = true;
    AddGroupItem(g.reader.state, "unsaved");
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), (Strings{"shared", "unsaved"}));

    // Once supervisor mode has ended without a save (a cancelled Save Group As, Yes and then
    // Cancel at Open Group, a failed save), the unsaved changes are still not replaced: the
    // refresh only notes that the file on the share is newer.
    g.reader.state.supervisor = false;
    EXPECT_FALSE(g.reader.state.groupFileNewer);
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), (Strings{"shared", "unsaved"}));
    EXPECT_TRUE(g.reader.state.groupModified);
    EXPECT_TRUE(g.reader.state.groupFileNewer);
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
}

// The Save Group File As dialog stays open over a refresh minute after another workstation saved:
// the changes being saved are not replaced under the dialog.
TEST(GroupRefresh, WaitsWhileAGroupCommandIsAskingSomething) {
    SharedGroupFile g;
    g.WriterAdds("theirs");
    g.reader.state.supervisor = true;
    AddGroupItem(g.reader.state, "mine");
    g.reader.host.duringModal = [&] { g.reader.groupFiles.RefreshGroupFile(); };
    g.reader.host.fileAnswers.push_back(g.dir / "mine.mvd");
    g.reader.groupFiles.SaveGroupAs();
    EXPECT_EQ(TempDir::ReadFile(g.dir / "mine.mvd"),
              ScheduleBytes(ScheduleKind::GroupKind, {"shared", "mine"}, "form-1"));
    EXPECT_EQ(Texts(g.reader.state.groupList), (Strings{"shared", "mine"}));
}

TEST(GroupRefresh, AMissingFileIsReportedOncePerOutage) {
    SharedGroupFile g;
    const std::string away = g.dir / "away.mvd";
    // A refresh that comes round while the message is open finds it already reported.
    g.reader.host.duringModal = [&] { g.reader.groupFiles.RefreshGroupFile(); };

    ASSERT_EQ(std::rename(g.path.c_str(), away.c_str()), 0);
    for (int minute = 0; minute < 3; ++minute) {
        g.reader.groupFiles.RefreshGroupFile();
    }
    EXPECT_EQ(g.reader.host.Dialogue(), Strings{kRefreshOpenError});
    EXPECT_TRUE(g.reader.state.groupMode);
    EXPECT_EQ(Texts(g.reader.state.groupList), Strings{"shared"});

    // The share is back with the same file: nothing to read, nothing to say.
    ASSERT_EQ(std::rename(away.c_str(), g.path.c_str()), 0);
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.reader.host.Dialogue().size(), 1u);
    EXPECT_EQ(g.ReaderRefills(), 0u);

    // A second outage is reported again.
    ASSERT_EQ(std::rename(g.path.c_str(), away.c_str()), 0);
    g.reader.groupFiles.RefreshGroupFile();
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(g.reader.host.Dialogue(), (Strings{kRefreshOpenError, kRefreshOpenError}));
}

TEST(GroupRefresh, AFileThatIsNoLongerAGroupFileEndsGroupMode) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"private file", ScheduleBytes(ScheduleKind::PrivateKind, {"private"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SharedGroupFile g;
        g.reader.state.activeList = kGroupListActive;
        WriteBytes(g.path, c.bytes);
        g.reader.groupFiles.RefreshGroupFile();
        const auto& state = g.reader.state;
        EXPECT_EQ(g.reader.host.Dialogue(), Strings{kRefreshReadError});
        EXPECT_FALSE(state.groupMode);
        EXPECT_FALSE(state.displayGroup);
        EXPECT_FALSE(state.groupListBox);
        EXPECT_TRUE(state.groupList.empty());
        EXPECT_EQ(state.groupFile, "");
        EXPECT_EQ(state.activeList, kPrivateListActive);
        // The list box went away before the message was shown.
        const auto& events = g.reader.host.events;
        EXPECT_EQ(events.at(events.size() - 2), "group-list:hidden");
    }
}

// Caught half-written (another program writes it in place, as a slow share does) or cut short:
// the list stays, one notice per outage, and the next refresh minute reads the file again.
TEST(GroupRefresh, AHalfWrittenFileKeepsTheListAndIsReadAgainNextTime) {
    const std::string whole = ScheduleBytes(ScheduleKind::GroupKind, {"a", "b"}, "pw");
    for (const std::string& part :
         {whole.substr(0, whole.size() - 4), whole.substr(0, whole.size() / 2), std::string()}) {
        SCOPED_TRACE(part.size());
        SharedGroupFile g;
        g.reader.host.duringModal = [&] { g.reader.groupFiles.RefreshGroupFile(); };
        WriteBytes(g.path, part);
        g.reader.groupFiles.RefreshGroupFile();
        g.reader.groupFiles.RefreshGroupFile();
        const auto& state = g.reader.state;
        ASSERT_EQ(g.reader.host.Dialogue().size(), 1u);
        EXPECT_EQ(g.reader.host.Dialogue()[0].rfind(FileNotice("Error reading file\n\n"), 0), 0u)
            << g.reader.host.Dialogue()[0];
        EXPECT_TRUE(state.groupMode);
        EXPECT_EQ(Texts(state.groupList), Strings{"shared"});
        EXPECT_EQ(state.groupPassword, "form-1");

        WriteBytes(g.path, whole);
        g.reader.groupFiles.RefreshGroupFile();
        EXPECT_EQ(Texts(state.groupList), (Strings{"a", "b"}));
        EXPECT_EQ(g.reader.host.Dialogue().size(), 1u);

        // A second outage is told again.
        WriteBytes(g.path, part);
        g.reader.groupFiles.RefreshGroupFile();
        EXPECT_EQ(g.reader.host.Dialogue().size(), 2u);
    }
}

// Unsaved changes are never replaced by a refresh, whatever the file now holds; nothing is asked.
TEST(GroupRefresh, UnsavedChangesStayWhateverTheFileNowHolds) {
    SharedGroupFile g;
    g.reader.state.supervisor = true;
    AddGroupItem(g.reader.state, "unsaved");
    g.reader.state.supervisor = false;  // as after a cancelled Save Group As
    WriteBytes(g.path, ScheduleBytes(ScheduleKind::PrivateKind, {"private"}));

    g.reader.groupFiles.RefreshGroupFile();
    const auto& state = g.reader.state;
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
    EXPECT_TRUE(state.groupMode);
    EXPECT_TRUE(state.groupFileNewer);
    EXPECT_EQ(GroupFileNotice(state),
              "Group file changed on the share since you opened it; your changes are not saved");
    EXPECT_EQ(Texts(state.groupList), (Strings{"shared", "unsaved"}));
    ASSERT_TRUE(state.groupListBox);
    EXPECT_EQ(state.groupListBox->GetCount(), 2);
    EXPECT_EQ(state.groupPassword, "form-1");
    EXPECT_EQ(state.groupFile, g.path);
}

TEST(GroupRefresh, AFileOfALaterVersionIsReadAsIfCurrent) {
    SharedGroupFile g;
    std::string newer = ScheduleBytes(ScheduleKind::GroupKind, {"later"}, "pw");
    newer.replace(newer.find("2.2.0G"), 6, "2.3.0G");
    WriteBytes(g.path, newer);
    g.reader.groupFiles.RefreshGroupFile();
    EXPECT_EQ(Texts(g.reader.state.groupList), Strings{"later"});
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
}

TEST(GroupRefresh, AGroupScheduleWithoutAFileHasNothingToRefresh) {
    Workstation ws;
    AddGroupItem(ws.state, "unsaved");
    ws.groupFiles.RefreshGroupFile();
    EXPECT_TRUE(ws.host.Dialogue().empty());
    EXPECT_EQ(Texts(ws.state.groupList), Strings{"unsaved"});
}

// Safe saves put a whole file in place at once, so a reader refreshing while another workstation
// saves in a loop always reads a whole file.
TEST(GroupRefresh, RefreshingWhileAnotherWorkstationSavesInALoopNeverFails) {
    SharedGroupFile g;
    constexpr int kSaves = 150;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        g.writer.state.supervisor = true;
        for (int i = 0; i < kSaves; ++i) {
            // The schedule grows and shrinks, so sizes and contents keep changing.
            AddGroupItem(g.writer.state, "item " + std::to_string(i));
            if (g.writer.state.groupList.size() > 5) {
                g.writer.state.groupList.RemoveAt(0);
            }
            g.writer.groupFiles.SaveGroupFile(g.path);
        }
        done = true;
    });
    int refreshes = 0;
    while (!done) {
        g.reader.groupFiles.RefreshGroupFile();
        ++refreshes;
    }
    writer.join();
    g.reader.groupFiles.RefreshGroupFile();

    EXPECT_TRUE(g.writer.host.Dialogue().empty());
    EXPECT_TRUE(g.reader.host.Dialogue().empty());
    EXPECT_TRUE(g.reader.state.groupMode);
    EXPECT_EQ(Texts(g.reader.state.groupList), Texts(g.writer.state.groupList));
    EXPECT_GT(g.ReaderRefills(), 1u) << refreshes << " refreshes";
}

}  // namespace
}  // namespace marvend
