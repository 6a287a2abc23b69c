// SPDX-License-Identifier: MIT
#include "platform/x11_window_show.h"

#include <gtest/gtest.h>

// Xlib after gtest: its macros (None, Bool, Status) would break gtest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "model/marvend_event.h"
#include "platform/launcher_posix.h"
#include "support/announcing_server.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

/// A private virtual X server for the length of one test; `display()` is empty when Xvfb is not
/// installed or does not start.
class VirtualDisplay {
  public:
    std::string display() const {
        const std::string& number = server_.announcement();
        return number.empty() ? std::string() : ":" + number;
    }

  private:
    AnnouncingServer server_{{"Xvfb", "-displayfd", "3", "-nolisten", "tcp"}};
};

/// A mapped top-level window that says it belongs to process `pid`.
Window MakeWindow(Display* display, long pid) {
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XChangeProperty(display, window, pidAtom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    XMapWindow(display, window);
    XSync(display, False);
    return window;
}

int MapState(Display* display, Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    return attributes.map_state;
}

TEST(X11WindowShowerTest, HidesAndMinimisesOnlyTheProgramsWindows) {
    VirtualDisplay server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    // Standing in for the window manager, this connection receives the minimise requests.
    XSelectInput(display, DefaultRootWindow(display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    const Window hidden = MakeWindow(display, 4242);
    const Window minimised = MakeWindow(display, 4343);
    const Window other = MakeWindow(display, 4444);

    {
        X11WindowShower shower(server.display(), std::chrono::milliseconds(500));
        shower.ApplyShowCommand(4242, kShowHidden);
        shower.ApplyShowCommand(4343, kShowIconized);
        shower.ApplyShowCommand(4444, kShowNormal);
        shower.WaitForWatches();
    }

    XSync(display, False);
    EXPECT_EQ(MapState(display, hidden), IsUnmapped);
    EXPECT_EQ(MapState(display, other), IsViewable);
    const Atom changeState = XInternAtom(display, "WM_CHANGE_STATE", False);
    std::vector<Window> iconifyRequests;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == changeState &&
            event.xclient.data.l[0] == IconicState) {
            iconifyRequests.push_back(event.xclient.window);
        }
    }
    EXPECT_EQ(iconifyRequests, std::vector<Window>{minimised});
    XCloseDisplay(display);
}

TEST(X11WindowShowerTest, WithoutADisplayNothingHappens) {
    X11WindowShower shower("unix:65000", std::chrono::milliseconds(200));
    shower.ApplyShowCommand(1, kShowHidden);
    shower.WaitForWatches();
}

/// Records which process was started with which show command.
class RecordingShower : public WindowShower {
  public:
    void ApplyShowCommand(pid_t pid, std::uint16_t showCommand) override {
        calls.emplace_back(pid, showCommand);
    }
    std::vector<std::pair<pid_t, std::uint16_t>> calls;
};

TEST(X11WindowShowerTest, TheLauncherHandsOverTheNewProgramsId) {
    TempDir dir;
    ChildReaper reaper;
    RecordingShower shower;
    PosixLauncher launcher(reaper, &shower);
    const std::string pidFile = dir / "pid";
    ASSERT_GE(
        launcher.LaunchCommandLine("/bin/sh -c 'echo $$ > " + pidFile + "'", "", kShowIconized),
        32);
    ASSERT_TRUE(reaper.WaitForAll(std::chrono::seconds(5)));
    ASSERT_EQ(shower.calls.size(), 1u);
    EXPECT_EQ(std::to_string(shower.calls[0].first) + "\n", TempDir::ReadFile(pidFile));
    EXPECT_EQ(shower.calls[0].second, kShowIconized);
}

}  // namespace
}  // namespace marvend
