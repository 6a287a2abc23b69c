// SPDX-License-Identifier: MIT
#include "platform/config_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace marvend {
namespace {

TEST(ConfigDirectoryTest, MarvendHomeThenXdgThenHome) {
    // A non-empty first value is used as it is; otherwise a non-empty second value gets "/marvend"
    // added; otherwise the third gets "/.config/marvend"; with none of them the result is empty.
    // Null and empty count the same.
    EXPECT_EQ(ResolveConfigDirectory("/m", "/x", "/h"), "/m");
    EXPECT_EQ(ResolveConfigDirectory("", "/x", "/h"), "/x/marvend");
    EXPECT_EQ(ResolveConfigDirectory(nullptr, nullptr, "/h"), "/h/.config/marvend");
    EXPECT_EQ(ResolveConfigDirectory(nullptr, "", "/h"), "/h/.config/marvend");
    EXPECT_EQ(ResolveConfigDirectory(nullptr, nullptr, nullptr), "");
}

TEST(ConfigDirectoryTest, ComesFromTheEnvironment) {
    ::setenv("MARVEND_HOME", "/tmp/somewhere", 1);
    // ConfigDirectory reads the process environment, so setenv here is visible to it; once
    // MARVEND_HOME is unset it must still find another source.
    EXPECT_EQ(ConfigDirectory(), "/tmp/somewhere");
    ::unsetenv("MARVEND_HOME");
    EXPECT_FALSE(ConfigDirectory().empty());
}

TEST(EnsureDirectoryTest, CreatesMissingLevelsPrivately) {
    TempDir dir;
    std::string error;
    // EnsureDirectory creates every missing level, succeeds again on an existing directory and
    // leaves it with mode 0700.
    ASSERT_TRUE(EnsureDirectory(dir / "a/b/marvend", &error)) << error;
    ASSERT_TRUE(EnsureDirectory(dir / "a/b/marvend", &error)) << "existing is fine";
    struct stat info {};
    ASSERT_EQ(::stat((dir / "a/b/marvend").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    std::ofstream(dir / "file") << "x";
    // A regular file partway along the path makes it fail, with the error as the path, ": " and
    // the system's message; an empty path fails too.
    EXPECT_FALSE(EnsureDirectory(dir / "file/marvend", &error));
    EXPECT_EQ(error, dir / "file/marvend" + ": Not a directory");
    EXPECT_FALSE(EnsureDirectory("", &error));
}

}  // namespace
}  // namespace marvend
