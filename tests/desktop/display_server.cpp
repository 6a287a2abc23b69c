// SPDX-License-Identifier: MIT
#include "desktop/display_server.h"

#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "support/announcing_server.h"

// Starts a private display server for one test process and points Qt at it through environment
// variables. StartDisplayServer picks Weston for "wayland" and Xvfb with openbox for any other
// kind. Each constructor stops at the first problem and records the reason in failure_. Child
// processes are started with Spawn, which appends their output to a log. Startup is polled with
// Exited every 20 ms against a ten-second deadline, and the destructors stop children with End.
// Weston counts as ready once its socket file exists; openbox counts as ready once a probe window
// appears in the root window's _NET_CLIENT_LIST.
extern char** environ;

namespace marvend {
namespace {

using namespace std::chrono_literals;

/// Starts `arguments` with this process's environment and its output into `logPath`; 0 when it
/// cannot be started.
pid_t Spawn(std::vector<std::string> arguments, const std::string& logPath) {
    // The actions first open the log as descriptor 1 and then copy 1 onto 2, so stdout and stderr
    // both append to the log; the reverse order would make 2 a copy of the old stdout.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                       0600);
    ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // argv holds pointers into `arguments`, which is taken by value, so the strings outlive the
    // spawn and data() yields the writable char* that posix_spawnp wants.
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0]; a nonzero result is turned into pid 0, the value
    // every caller checks for failure and End skips.
    if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        pid = 0;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// A pid of 0 means there is no child; otherwise the child gets SIGTERM, and the blocking waitpid
// reaps it.
void End(pid_t pid) {
    if (pid != 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
}

// With WNOHANG, waitpid returns the pid only when the child has ended, and it reaps the child
// then. Callers then zero their pid so that End does not wait on it again.
bool Exited(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) == pid;
}

// Keeps only the last 600 characters so failure messages stay short; a 1000-character log gives
// substr(400).
std::string Tail(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string all = text.str();
    return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

/// Whether the window manager lists `window` among the windows it manages.
bool Managed(Display* connection, Window window) {
    // Reads up to 1024 items of the root window's client list. Only format-32 data is scanned, and
    // Xlib returns that as an array of long, which is why it is read as unsigned long. The data is
    // freed whenever it was allocated, even on a format mismatch.
    const Atom list = XInternAtom(connection, "_NET_CLIENT_LIST", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(connection, DefaultRootWindow(connection), list, 0, 1024, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        format == 32) {
        const auto* windows = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            found = found || windows[i] == window;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

/// Headless Weston on a socket of its own in a runtime directory of its own (mode 0700, as
/// Wayland requires). Its socket name starts with $MARVEND_WESTON_SOCKET_PREFIX ("marvend-wl").
class WestonServer final : public DisplayServer {
  public:
    WestonServer() {
        // mkdtemp replaces the XXXXXX in place and creates the directory with mode 0700.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "marvend-weston-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            failure_ = "cannot make a runtime directory for Weston";
            return;
        }
        runtime_ = pattern;
        const char* prefix = std::getenv("MARVEND_WESTON_SOCKET_PREFIX");
        // The process id keeps parallel test processes apart, e.g. "marvend-wl-4242".
        const std::string socket = std::string(prefix != nullptr ? prefix : "marvend-wl") + "-" +
                                   std::to_string(::getpid());
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        log_ = runtime_ + "/weston.log";
        // XDG_RUNTIME_DIR is set before the spawn, because Weston inherits environ and creates its
        // socket in that directory.
        pid_ = Spawn({"weston", "--backend=headless-backend.so", "--socket=" + socket,
                      "--no-config", "--idle-time=0", "--width=1024", "--height=768"},
                     log_);
        if (pid_ == 0) {
            failure_ = "weston is not installed";
            return;
        }
        const std::string path = runtime_ + "/" + socket;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // WAYLAND_DISPLAY is set only after this loop sees the socket, so Qt never connects to a
        // socket that does not exist yet.
        while (!std::filesystem::exists(path)) {
            if (Exited(pid_) || std::chrono::steady_clock::now() > deadline) {
                pid_ = 0;
                failure_ = "weston did not start: " + Tail(log_);
                return;
            }
            std::this_thread::sleep_for(20ms);
        }
        ::setenv("WAYLAND_DISPLAY", socket.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "wayland", 1);
        ::unsetenv("DISPLAY");
    }
    // remove_all takes the log and the socket with the directory; its error_code overload keeps a
    // failed cleanup from throwing out of the destructor.
    ~WestonServer() override {
        End(pid_);
        if (!runtime_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(runtime_, ignored);
        }
    }

  private:
    pid_t pid_ = 0;
    std::string runtime_;
    std::string log_;
};

/// Xvfb on the first free display, with openbox managing its windows.
class XvfbServer final : public DisplayServer {
  public:
    XvfbServer() {
        if (xvfb_.announcement().empty()) {
            failure_ = "Xvfb did not start";
            return;
        }
        // The announcement serves as the display number, so "1" gives ":1".
        const std::string display = ":" + xvfb_.announcement();
        ::setenv("DISPLAY", display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        openbox_ = Spawn({"openbox", "--sm-disable"}, "/dev/null");
        if (openbox_ == 0) {
            failure_ = "openbox is not installed";
            return;
        }
        // The window manager is ready once it manages a window mapped after it started: it
        // announces itself on the root window before it handles the first map request.
        Display* connection = XOpenDisplay(display.c_str());
        if (connection == nullptr) {
            failure_ = "cannot open the Xvfb display";
            return;
        }
        // A 10×10 probe window is mapped after openbox has started. XSync makes sure the map
        // request has reached the server before polling begins.
        const Window probe =
            XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(connection, probe);
        XSync(connection, False);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!Managed(connection, probe)) {
            if (Exited(openbox_) || std::chrono::steady_clock::now() > deadline) {
                openbox_ = 0;
                failure_ = "openbox did not start";
                // The loop breaks instead of returning so that the probe window is still destroyed
                // and the connection closed.
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        XDestroyWindow(connection, probe);
        XCloseDisplay(connection);
    }
    ~XvfbServer() override { End(openbox_); }

  private:
    AnnouncingServer xvfb_{
        {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0", "1024x768x24"}};
    pid_t openbox_ = 0;
};

}  // namespace

// Any kind other than "wayland", including a misspelt one, gives Xvfb.
std::unique_ptr<DisplayServer> StartDisplayServer(const std::string& kind) {
    if (kind == "wayland") {
        return std::make_unique<WestonServer>();
    }
    return std::make_unique<XvfbServer>();
}

}  // namespace marvend
