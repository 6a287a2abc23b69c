// SPDX-License-Identifier: MIT
#include "storage/temporary_sweep.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace marvend {
namespace {

// Our temporary name is "." + the target's file name + "." + eight lowercase characters + ".tmp";
// any other count, case, target, missing dot or suffix does not match.
TEST(TemporarySweep, KnowsTheNamesOfItsOwnTemporaryFiles) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".GROUP.MVD.a1b2c3d4.tmp", true},   {".GROUP.MVD.a1b2c3d.tmp", false},  // seven characters
        {".GROUP.MVD.A1B2C3D4.tmp", false},  // capitals are never made
        {".OTHER.MVD.a1b2c3d4.tmp", false},  // another file's
        {"GROUP.MVD.a1b2c3d4.tmp", false},   // not hidden
        {".GROUP.MVD.a1b2c3d4.tmpx", false}, {"GROUP.MVD", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTemporaryNameOf(c.name, "GROUP.MVD"), c.ours) << c.name;
    }
}

// The removal boundary lies between 600 and 3601 seconds of age, and only names that match the
// target file qualify.
TEST(TemporarySweep, RemovesOnlyOurTemporaryFilesOlderThanAnHour) {
    TempDir dir;
    const std::time_t now = std::time(nullptr);
    auto make = [&](const std::string& name, std::time_t age) {
        std::ofstream(dir / name) << "x";
        // Access and modification times are both set to `now - age`, and the same `now` is passed
        // to the sweep, so the ages do not depend on when the test runs.
        const struct timespec times[2] = {{now - age, 0}, {now - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
    };
    make("GROUP.MVD", 7200);
    make(".GROUP.MVD.old00001.tmp", 3601);
    // This name matches, but it is too young to be removed.
    make(".GROUP.MVD.fresh001.tmp", 600);  // another workstation's save in progress
    make(".OTHER.MVD.old00002.tmp", 7200);
    make("notes.txt", 7200);

    // The sweep takes the target file's path, and only files in its directory whose names match
    // that target are candidates.
    SweepOldTemporaries(dir / "GROUP.MVD", now);
    std::set<std::string> left;
    // Every file left in the directory is collected, so a removal that goes too far shows up in
    // the comparison.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, (std::set<std::string>{"GROUP.MVD", ".GROUP.MVD.fresh001.tmp",
                                           ".OTHER.MVD.old00002.tmp", "notes.txt"}));
}

}  // namespace
}  // namespace marvend
