#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/desk.h"

namespace marvend {
namespace {

using namespace file_flow;
using Strings = std::vector<std::string>;

// The files named on the command line and the remembered ones, as start-up opens them.
TEST(StartupFiles, CommandLineFilesWinOverRememberedFilesOfTheirKind) {
    TempDir dir;
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"command line"}));
    WriteBytes(dir / "r.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"remembered"}));
    WriteBytes(dir / "g.mvd", ScheduleBytes(ScheduleKind::GroupKind, {"remembered group"}));
    std::string newer = ScheduleBytes(ScheduleKind::PrivateKind, {"later"});
    newer.replace(newer.find("2.2.0P"), 6, "2.3.0P");
    WriteBytes(dir / "new.mvd", newer);
    const std::string remembered =
        "[Options]\nPrivateFile=" + (dir / "r.mvd") + "\nGroupFile=" + (dir / "g.mvd") + "\n";

    {
        SCOPED_TRACE("a private file on the command line, the remembered group file");
        Desk desk(remembered, {dir / "p.mvd"});
        EXPECT_EQ(desk.state.privateFile, dir / "p.mvd");
        EXPECT_EQ(Texts(desk.state.privateList), Strings{"command line"});
        EXPECT_EQ(desk.state.groupFile, dir / "g.mvd");
        EXPECT_TRUE(desk.host.Dialogue().empty());
    }
    {
        SCOPED_TRACE("a command-line file that cannot be read: then the remembered one");
        Desk desk(remembered, {dir / "new.mvd"});
        EXPECT_EQ(desk.host.Dialogue(),
                  Strings{FileError("You need a newer version of Marvend to read this file")});
        EXPECT_EQ(desk.state.privateFile, dir / "r.mvd");
    }
    {
        SCOPED_TRACE("Load Files on Startup off");
        Desk desk(remembered + "LoadOnStartup=NO\n", {});
        EXPECT_EQ(desk.state.privateFile, "");
        EXPECT_FALSE(desk.state.groupMode);
    }
}

TEST(StartupFiles, ClosingRemembersTheOpenFiles) {
    TempDir dir;
    WriteBytes(dir / "p.mvd", ScheduleBytes(ScheduleKind::PrivateKind, {"mine"}));
    Desk desk("[Options]\nGroupFile=(none)\n", {dir / "p.mvd"});
    EXPECT_TRUE(desk.core.Close());
    const Profile ini(TempDir::ReadFile(desk.paths.marvendIni.string()));
    EXPECT_EQ(ini.Find("Options", "PrivateFile"), dir / "p.mvd");
    EXPECT_EQ(ini.Find("Options", "GroupFile"), "(none)");
}

}  // namespace
}  // namespace marvend
