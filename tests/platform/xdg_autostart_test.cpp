// SPDX-License-Identifier: MIT
#include "platform/xdg_autostart.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace marvend {
namespace {

TEST(XdgAutostartTest, OnWritesTheEntryOffRemovesItAndTheDesktopMaySwitchItOff) {
    TempDir dir;
    XdgAutostart autostart(dir / "config/autostart", "marvend --minimized");
    EXPECT_FALSE(autostart.IsOn());
    EXPECT_TRUE(autostart.Set(false).ok);  // nothing to remove is fine

    ASSERT_TRUE(autostart.Set(true).ok);
    EXPECT_EQ(autostart.entryPath(), dir / "config/autostart/io.github.marvend.Marvend.desktop");
    EXPECT_TRUE(autostart.IsOn());
    const std::string text = TempDir::ReadFile(autostart.entryPath());
    EXPECT_EQ(text.rfind("[Desktop Entry]\nType=Application\n", 0), 0u);
    EXPECT_NE(text.find("\nExec=marvend --minimized\n"), std::string::npos);

    // A desktop's own settings switch an entry off without removing it.
    for (const char* off :
         {"Hidden=true", "X-GNOME-Autostart-enabled=false", "X-GNOME-Autostart-enabled = false"}) {
        std::ofstream(autostart.entryPath()) << text << off << "\n";
        EXPECT_FALSE(autostart.IsOn()) << off;
    }
    std::ofstream(autostart.entryPath()) << text << "[Other Group]\nHidden=true\n";
    EXPECT_TRUE(autostart.IsOn());
    ASSERT_TRUE(autostart.Set(true).ok);  // on again rewrites it
    EXPECT_EQ(TempDir::ReadFile(autostart.entryPath()), text);

    ASSERT_TRUE(autostart.Set(false).ok);
    EXPECT_FALSE(autostart.IsOn());
    EXPECT_FALSE(std::filesystem::exists(autostart.entryPath()));
}

TEST(XdgAutostartTest, AFailedWriteSaysWhy) {
    TempDir dir;
    std::ofstream(dir / "autostart") << "a file where the directory should be";
    XdgAutostart autostart(dir / "autostart", "marvend --minimized");
    const WriteStatus status = autostart.Set(true);
    EXPECT_FALSE(status.ok);
    EXPECT_NE(status.message.find(dir / "autostart"), std::string::npos) << status.message;
    EXPECT_FALSE(autostart.IsOn());
}

TEST(XdgAutostartTest, DirectoryFromTheEnvironment) {
    EXPECT_EQ(AutostartDirectory("/x", "/h"), "/x/autostart");
    EXPECT_EQ(AutostartDirectory("relative", "/h"), "/h/.config/autostart");
    EXPECT_EQ(AutostartDirectory(nullptr, "/h"), "/h/.config/autostart");
    EXPECT_EQ(AutostartDirectory(nullptr, nullptr), "");
}

TEST(XdgAutostartTest, ExecNamesThisProgram) {
    TempDir dir;
    const std::string bin = dir / "bin";
    const std::string odd = dir / "my \"apps\" $HOME 100%";
    for (const std::string& d : {bin, odd}) {
        std::filesystem::create_directories(d);
        std::ofstream(d + "/marvend") << "#!/bin/sh\n";
        ::chmod((d + "/marvend").c_str(), 0755);
    }
    const std::string path = "relative:" + bin + ":/usr/bin";
    // The PATH's marvend is this program: started by name.
    EXPECT_EQ(AutostartExec(bin + "/marvend", path.c_str()), "marvend --minimized");
    // Another one: by its full path, quoted and escaped for a desktop entry.
    EXPECT_EQ(AutostartExec(odd + "/marvend", path.c_str()),
              "\"" + dir.path() + "/my \\\\\"apps\\\\\" \\\\$HOME 100%%/marvend\" --minimized");
    EXPECT_EQ(AutostartExec(bin + "/marvend", nullptr), bin + "/marvend --minimized");
}

}  // namespace
}  // namespace marvend
