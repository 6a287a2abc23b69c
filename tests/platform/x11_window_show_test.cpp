// SPDX-License-Identifier: MIT
#include "platform/x11_window_show.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Xlib after gtest and the standard headers: its macros (None, Bool, Status) would break gtest's
// headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model/marvend_event.h"
#include "platform/launcher_posix.h"
#include "support/announcing_server.h"
#include "support/temp_dir.h"

namespace marvend {
namespace {

/// A private virtual X server for the length of one test; `display()` is empty when Xvfb is not
/// installed or does not start. `number` asks for a given display number (a server started again).
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& number = {})
        : server_(number.empty()
                      ? std::vector<std::string>{"Xvfb", "-displayfd", "3", "-nolisten", "tcp"}
                      : std::vector<std::string>{"Xvfb", ":" + number, "-displayfd", "3",
                                                 "-nolisten", "tcp"}) {}
    std::string display() const {
        const std::string& number = server_.announcement();
        return number.empty() ? std::string() : ":" + number;
    }

  private:
    AnnouncingServer server_;
};

/// A program started on `display` for the length of a test (the window manager).
class ProgramOnDisplay {
  public:
    ProgramOnDisplay(std::vector<std::string> arguments, const std::string& display) {
        std::vector<std::string> environment{"DISPLAY=" + display};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0) {
                environment.emplace_back(*entry);
            }
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = 0;
        }
        ::posix_spawn_file_actions_destroy(&actions);
    }
    ~ProgramOnDisplay() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ProgramOnDisplay(const ProgramOnDisplay&) = delete;
    ProgramOnDisplay& operator=(const ProgramOnDisplay&) = delete;

  private:
    pid_t pid_ = 0;
};

/// A window that goes away while a test looks at it is no failure. Xlib's own handler would end
/// the test process from inside the call, and the launcher's threads then hold it until the test's
/// time limit.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
    return 0;
}
[[maybe_unused]] const XErrorHandler kQuietXErrors = XSetErrorHandler(&IgnoreXError);

/// Polls `condition` every 20 ms for up to `limit`; its last answer.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// How many threads this process runs.
int ThreadCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

/// Whether the thread count comes back to `threads`: a joined thread can stay listed in
/// /proc/self/task for a moment while the kernel finishes it.
bool ThreadsBackTo(int threads) {
    return WaitUntil([threads] { return ThreadCount() == threads; });
}

/// How many sockets this process holds open: its X connections, in these tests.
int SocketCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        count += target.rfind("socket:", 0) == 0 ? 1 : 0;
    }
    return count;
}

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

// A display that does not answer, or none at all (a Wayland session without XWayland): the
// launch goes on, the watch ends at once.
TEST(X11WindowShowerTest, WithoutADisplayNothingHappens) {
    const int threads = ThreadCount();
    X11WindowShower shower("unix:65000", std::chrono::milliseconds(200));
    shower.ApplyShowCommand(1, kShowHidden);
    shower.WaitForWatches();
    shower.WaitForIdle();
    EXPECT_TRUE(ThreadsBackTo(threads));

    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");
    X11WindowShower noDisplay;
    noDisplay.ApplyShowCommand(1, kShowIconized);
    EXPECT_EQ(ThreadCount(), threads);  // not even a thread is started
    if (!saved.empty()) {
        ::setenv("DISPLAY", saved.c_str(), 1);
    }
}

// A window that carries the program's id before it is mapped is handled when it is mapped: a
// window withdrawn before the program maps it would show anyway.
TEST(X11WindowShowerTest, AWindowIsHiddenWhenItIsMappedNotBefore) {
    VirtualDisplay server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = MakeWindow(display, 4242);
    XUnmapWindow(display, window);
    XSync(display, False);
    X11WindowShower shower(server.display(), std::chrono::seconds(3));
    shower.ApplyShowCommand(4242, kShowHidden);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a few looks at it unmapped
    XMapWindow(display, window);
    XSync(display, False);
    EXPECT_TRUE(WaitUntil([&] { return MapState(display, window) == IsUnmapped; },
                          std::chrono::seconds(2)));
    XCloseDisplay(display);
}

/// The client window titled `title` (inside the window manager's frame), or 0.
Window FindWindowTitled(Display* display, Window parent, const std::string& title, int depth = 0) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth > 3 || XQueryTree(display, parent, &root, &up, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            found = title == name ? children[i] : 0;
            XFree(name);
        }
        if (found == 0) {
            found = FindWindowTitled(display, children[i], title, depth + 1);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

/// The window's WM_STATE as its window manager set it, or -1 where it has none.
long WmState(Display* display, Window window) {
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && format == 32 && count >= 1) {
        state = reinterpret_cast<long*>(data)[0];
    }
    if (data != nullptr) {
        XFree(data);
    }
    return state;
}

// Hundreds of launches in one go cost one X connection and one thread, and each real program's
// window still gets its show mode from a real window manager; once nothing is pending the
// connection and the thread end.
TEST(X11WindowShowerTest, ManyLaunchesShareOneConnectionAndOneThread) {
    VirtualDisplay server;
    if (server.display().empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    Display* display = XOpenDisplay(server.display().c_str());
    ASSERT_NE(display, nullptr);
    const ProgramOnDisplay windowManager({"openbox", "--sm-disable"}, server.display());
    const Atom wmCheck = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (!WaitUntil([&] {
            int count = 0;
            Atom* atoms = XListProperties(display, DefaultRootWindow(display), &count);
            const bool found =
                atoms != nullptr && std::find(atoms, atoms + count, wmCheck) != atoms + count;
            if (atoms != nullptr) {
                XFree(atoms);
            }
            return found;
        })) {
        XCloseDisplay(display);
        GTEST_SKIP() << "no openbox";
    }

    ChildReaper reaper;
    // Two hundred launches at once start slowly on a busy machine: each watch lasts long enough.
    X11WindowShower shower(server.display(), std::chrono::seconds(10),
                           std::chrono::milliseconds(100));
    PosixLauncher launcher(reaper, &shower);
    // The reaper's own thread is there before the count starts.
    ASSERT_GE(launcher.LaunchCommandLine("true", "", kShowNormal), 32);
    ASSERT_TRUE(reaper.WaitForAll(std::chrono::seconds(5)));
    const int threads = ThreadCount();
    const int sockets = SocketCount();

    const std::string window = std::string(MARVEND_X11_TEST_WINDOW) + " " + server.display();
    for (int i = 0; i < 200; ++i) {
        ASSERT_GE(launcher.LaunchCommandLine("true", "", kShowHidden), 32);
        if (i == 100) {
            ASSERT_GE(launcher.LaunchCommandLine(window + " shown", "", kShowNormal), 32);
            ASSERT_GE(launcher.LaunchCommandLine(window + " minimised", "", kShowIconized), 32);
            ASSERT_GE(launcher.LaunchCommandLine(window + " hidden", "", kShowHidden), 32);
        }
    }
    int mostThreads = 0;
    int mostSockets = 0;
    Window shown = 0;
    Window minimised = 0;
    Window hidden = 0;
    const bool settled = WaitUntil(
        [&] {
            mostThreads = std::max(mostThreads, ThreadCount());
            mostSockets = std::max(mostSockets, SocketCount());
            shown =
                shown != 0 ? shown : FindWindowTitled(display, DefaultRootWindow(display), "shown");
            minimised = minimised != 0
                            ? minimised
                            : FindWindowTitled(display, DefaultRootWindow(display), "minimised");
            hidden = hidden != 0 ? hidden
                                 : FindWindowTitled(display, DefaultRootWindow(display), "hidden");
            return shown != 0 && minimised != 0 && hidden != 0 &&
                   WmState(display, shown) == NormalState &&
                   WmState(display, minimised) == IconicState &&
                   MapState(display, hidden) == IsUnmapped;
        },
        std::chrono::seconds(15));
    EXPECT_TRUE(settled) << "shown " << WmState(display, shown) << ", minimised "
                         << WmState(display, minimised) << ", hidden map state "
                         << MapState(display, hidden);
    EXPECT_EQ(mostThreads, threads + 1);
    EXPECT_EQ(mostSockets, sockets + 1);

    shower.WaitForWatches();
    shower.WaitForIdle();
    EXPECT_TRUE(ThreadsBackTo(threads));
    EXPECT_EQ(SocketCount(), sockets);
    // Nothing acted on the normal window, even after the watches.
    EXPECT_EQ(WmState(display, shown), NormalState);
    EXPECT_EQ(MapState(display, shown), IsViewable);
    XCloseDisplay(display);
}

// The X server going away ends the watches quietly and closes the connection; a launch after
// the server is back connects again.
TEST(X11WindowShowerTest, AServerThatGoesAwayIsLeftAndALaterLaunchConnectsAgain) {
    auto server = std::make_unique<VirtualDisplay>();
    const std::string name = server->display();
    if (name.empty()) {
        GTEST_SKIP() << "no Xvfb";
    }
    const int threads = ThreadCount();
    const int sockets = SocketCount();
    X11WindowShower shower(name, std::chrono::seconds(2), std::chrono::seconds(30));
    shower.ApplyShowCommand(4242, kShowHidden);
    ASSERT_TRUE(WaitUntil([&] { return SocketCount() == sockets + 1; }));
    server.reset();
    shower.WaitForWatches();
    shower.WaitForIdle();  // well before the 30 seconds without launches
    EXPECT_TRUE(ThreadsBackTo(threads));
    EXPECT_EQ(SocketCount(), sockets);

    VirtualDisplay again(name.substr(1));
    ASSERT_EQ(again.display(), name);
    Display* display = XOpenDisplay(name.c_str());
    ASSERT_NE(display, nullptr);
    const Window window = MakeWindow(display, 4343);
    shower.ApplyShowCommand(4343, kShowHidden);
    EXPECT_TRUE(WaitUntil([&] { return MapState(display, window) == IsUnmapped; }));
    XCloseDisplay(display);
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
