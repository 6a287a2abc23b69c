// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/group_file_notice.h"
#include "files/desk.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

// The files named on the command line and the remembered ones, as start-up opens them.
TEST(StartupFiles, CommandLineFilesWinOverRememberedFilesOfTheirKind) {
    // Each scoped block builds its own Desk from the same files and the same remembered profile
    // text, so the files one case opens cannot carry into the next.
    TempDir dir;
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"command line"}));
    WriteBytes(dir / "r.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"remembered"}));
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"remembered group"}));
    std::string newer = ScheduleBytes(ScheduleKind::PrivateKind, {"later"});
    // Raising the header's version tag from "2.2.0P" to "2.3.0P" gives a private file this build
    // refuses with the "newer version" error, which the second case needs.
    newer.replace(newer.find("2.2.0P"), 6, "2.3.0P");
    WriteBytes(dir / "new.mvd", newer);
    const std::string remembered =
        "[Options]\nPrivateFile=" + (dir / "r.mvd") + "\nGroupFile=" + (dir / "g.mvd") + "\n";

    {
        SCOPED_TRACE("a private file on the command line, the remembered group file");
        // The command-line file replaces only the remembered file of its own kind, so the group
        // file still comes from GroupFile and no dialogue is shown.
        Desk desk(remembered, {dir / "p.mvd"});
        EXPECT_EQ(desk.state.privateFile, dir / "p.mvd");
        EXPECT_EQ(Texts(desk.state.privateList), Strings{"command line"});
        EXPECT_EQ(desk.state.groupFile, dir / "g.mvd");
        EXPECT_TRUE(desk.host.Dialogue().empty());
    }
    {
        SCOPED_TRACE("a command-line file that cannot be read: then the remembered one");
        // The unreadable command-line file costs one error dialogue, and start-up then falls back
        // to the remembered private file rather than leaving none open.
        Desk desk(remembered, {dir / "new.mvd"});
        EXPECT_EQ(desk.host.Dialogue(),
                  Strings{FileError("You need a newer version of Marvend to read this file")});
        EXPECT_EQ(desk.state.privateFile, dir / "r.mvd");
    }
    {
        SCOPED_TRACE("Load Files on Startup off");
        // With LoadOnStartup=NO, neither remembered file is opened: there is no private file name
        // and group mode stays off.
        Desk desk(remembered + "LoadOnStartup=NO\n", {});
        EXPECT_EQ(desk.state.privateFile, "");
        EXPECT_FALSE(desk.state.groupMode);
    }
}

TEST(StartupFiles, ClosingRemembersTheOpenFiles) {
    TempDir dir;
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"mine"}));
    // "(none)" is the profile's mark for no group file, and Close must write it back unchanged
    // beside the command-line private file.
    Desk desk("[Options]\nGroupFile=(none)\n", {dir / "p.mvd"});
    EXPECT_TRUE(desk.core.Close());
    const Profile ini(TempDir::ReadFile(desk.paths.marvendIni.string()));
    EXPECT_EQ(ini.Find("Options", "PrivateFile"), dir / "p.mvd");
    EXPECT_EQ(ini.Find("Options", "GroupFile"), "(none)");
}

// The share holding the remembered group file is mounted after the session starts: the name is
// kept, the file is tried at each refresh minute until it opens, and closing before then still
// remembers it.
TEST(StartupFiles, ARememberedGroupFileThatIsNotThereYetIsAwaited) {
    TempDir share;
    const std::string path = share / "later/group.mvd";
    // With a rate of 5, minute 5 is a refresh minute and minute 4 is not, as the ticks below show.
    const std::string ini = "[Settings]\nGroupRefreshRate=5\n[Options]\nGroupFile=" + path + "\n";
    {
        Desk desk(ini);
        // The missing directory gives one open error at start-up; the path is then held in
        // groupFileAwaited rather than groupFile, and the notice names it.
        EXPECT_EQ(desk.host.Dialogue(),
                  std::vector<std::string>{FileError("Cannot open group file")});
        EXPECT_EQ(desk.state.groupFileAwaited, path);
        EXPECT_EQ(GroupFileNotice(desk.state), "Waiting for group file " + path);
        EXPECT_FALSE(desk.state.groupMode);
        // A retry on a refresh minute that fails again shows no second dialogue, so the count
        // stays at one.
        desk.TickAt(10, 5);
        EXPECT_EQ(desk.host.Dialogue().size(), 1u);  // tried quietly
        // Closing while still waiting writes the awaited path, not "(none)", so the next session
        // tries it again.
        EXPECT_TRUE(desk.core.Close());
        const Profile kept(TempDir::ReadFile(desk.paths.marvendIni.string()));
        EXPECT_EQ(kept.Find("Options", "GroupFile"), path);
    }
    Desk desk(ini);
    // The directory is made only after this Desk has started, so its start-up open fails and only
    // a tick can succeed.
    ASSERT_EQ(::mkdir((share / "later").c_str(), 0755), 0);
    WriteBytes(path, ScheduleBytes(ScheduleKind::GroupKind, {"at last"}, "form"));
    desk.TickAt(10, 4);  // not a refresh minute
    EXPECT_FALSE(desk.state.groupMode);
    // On the refresh minute the retry opens the file: groupFile takes the path, groupFileAwaited
    // and the notice clear, and group mode starts.
    desk.TickAt(10, 5);
    EXPECT_TRUE(desk.state.groupMode);
    EXPECT_EQ(desk.state.groupFile, path);
    EXPECT_EQ(desk.state.groupFileAwaited, "");
    EXPECT_EQ(GroupFileNotice(desk.state), "");
    EXPECT_EQ(Texts(desk.state.groupList), std::vector<std::string>{"at last"});

    // Only the user's own Close Group forgets it.
    desk.core.RunCommand(CommandId::CloseGroup);
    // After CloseGroup, Close records "(none)", unlike the close made while still waiting.
    EXPECT_TRUE(desk.core.Close());
    const Profile closed(TempDir::ReadFile(desk.paths.marvendIni.string()));
    EXPECT_EQ(closed.Find("Options", "GroupFile"), "(none)");
}

}  // namespace
}  // namespace marvend
