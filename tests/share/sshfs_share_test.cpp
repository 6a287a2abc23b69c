// SPDX-License-Identifier: MIT
#include "share/sshfs_share.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>

namespace marvend {
namespace {

TEST(SshfsShare, TwoMountsAreTwoViewsOfOneFolder) {
    std::string reason;
    const auto share = SshfsShare::Start(reason);
    if (!share) {
        GTEST_SKIP() << "no network share to test on: " << reason;
    }
    const std::string first = share->Mount(reason);
    ASSERT_FALSE(first.empty()) << reason;
    const std::string second = share->Mount(reason, "cache=no");
    ASSERT_FALSE(second.empty()) << reason;

    std::ofstream(first + "/note") << "written on the first";
    EXPECT_EQ(TempDir::ReadFile(second + "/note"), "written on the first");
    EXPECT_EQ(TempDir::ReadFile(share->folder() + "/note"), "written on the first");
    struct stat one {
    }, two{};
    ASSERT_EQ(::stat(first.c_str(), &one), 0);
    ASSERT_EQ(::stat(second.c_str(), &two), 0);
    EXPECT_NE(one.st_dev, two.st_dev);

    // Killed, the share is gone; mounted again it is a fresh mount at the same path (the kernel
    // may hand the new mount the old one's device number).
    share->Kill(first);
    EXPECT_TRUE(TempDir::ReadFile(first + "/note").empty());
    ASSERT_TRUE(share->Remount(first, reason)) << reason;
    EXPECT_EQ(TempDir::ReadFile(first + "/note"), "written on the first");
}

}  // namespace
}  // namespace marvend
