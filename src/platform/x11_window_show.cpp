// SPDX-License-Identifier: MIT
#include "platform/x11_window_show.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <set>

#include "model/marvend_event.h"

namespace marvend {

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(100);

/// The _NET_WM_PID of a window, or -1 when it carries none.
long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = *reinterpret_cast<long*>(data);  // format 32 arrives as longs
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

/// The top-level windows: the root's children, and for each of them, the children one level
/// down (window managers put clients into frames).
std::vector<Window> TopLevelWindows(Display* display, Window root) {
    std::vector<Window> windows;
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count) == 0) {
        return windows;
    }
    for (unsigned int i = 0; i < count; ++i) {
        windows.push_back(children[i]);
        Window* inner = nullptr;
        unsigned int innerCount = 0;
        if (XQueryTree(display, children[i], &rootReturn, &parent, &inner, &innerCount) != 0) {
            windows.insert(windows.end(), inner, inner + innerCount);
            if (inner != nullptr) {
                XFree(inner);
            }
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return windows;
}

// Windows that vanish while we look at them raise errors, and Xlib's default answer to an error
// is to end the process. Errors on our own connections are ignored; any other connection's go to
// the handler that was there before.
std::mutex ourDisplaysMutex;
std::set<Display*> ourDisplays;
XErrorHandler previousHandler = nullptr;

int IgnoreOurErrors(Display* display, XErrorEvent* event) {
    {
        std::lock_guard lock(ourDisplaysMutex);
        if (ourDisplays.count(display) != 0) {
            return 0;
        }
    }
    return previousHandler != nullptr ? previousHandler(display, event) : 0;
}

/// A display connection that is ours while it lives.
class OwnDisplay {
  public:
    explicit OwnDisplay(const std::string& name) {
        static std::once_flag handlerSet;
        std::call_once(handlerSet, [] { previousHandler = XSetErrorHandler(&IgnoreOurErrors); });
        display_ = XOpenDisplay(name.empty() ? nullptr : name.c_str());
        if (display_ != nullptr) {
            std::lock_guard lock(ourDisplaysMutex);
            ourDisplays.insert(display_);
        }
    }
    ~OwnDisplay() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
            std::lock_guard lock(ourDisplaysMutex);
            ourDisplays.erase(display_);
        }
    }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    Display* get() const { return display_; }

  private:
    Display* display_ = nullptr;
};

}  // namespace

X11WindowShower::X11WindowShower(std::string displayName, std::chrono::milliseconds searchTime)
    : displayName_(std::move(displayName)), searchTime_(searchTime) {}

X11WindowShower::~X11WindowShower() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    WaitForWatches();
}

void X11WindowShower::ApplyShowCommand(pid_t pid, std::uint16_t showCommand) {
    if (showCommand != kShowIconized && showCommand != kShowHidden) {
        return;
    }
    std::lock_guard lock(mutex_);
    // Watches that have ended are joined here, so threads do not pile up over a long run.
    std::erase_if(watches_, [](WatchThread& watch) {
        if (*watch.done) {
            watch.thread.join();
            return true;
        }
        return false;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    watches_.push_back({std::thread([this, pid, showCommand, done] {
                            Watch(pid, showCommand);
                            *done = true;
                        }),
                        done});
}

void X11WindowShower::WaitForWatches() {
    std::vector<WatchThread> watches;
    {
        std::lock_guard lock(mutex_);
        watches.swap(watches_);
    }
    for (WatchThread& watch : watches) {
        watch.thread.join();
    }
}

void X11WindowShower::Watch(pid_t pid, std::uint16_t showCommand) {
    const OwnDisplay connection(displayName_);
    Display* display = connection.get();
    if (display == nullptr) {
        return;  // no X11 display: the program shows normally
    }
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    std::set<Window> handled;
    const auto deadline = std::chrono::steady_clock::now() + searchTime_;
    std::unique_lock lock(mutex_);
    while (!stopping_ && std::chrono::steady_clock::now() < deadline) {
        lock.unlock();
        for (Window window : TopLevelWindows(display, root)) {
            if (handled.count(window) != 0 || WindowPid(display, window, pidAtom) != pid) {
                continue;
            }
            handled.insert(window);
            if (showCommand == kShowHidden) {
                XWithdrawWindow(display, window, screen);
            } else {
                XIconifyWindow(display, window, screen);
            }
        }
        XFlush(display);
        lock.lock();
        stopped_.wait_for(lock, kLookInterval, [this] { return stopping_; });
    }
}

}  // namespace marvend
