// SPDX-License-Identifier: MIT
#include "platform/x11_window_show.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "model/marvend_event.h"

namespace marvend {

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(100);
constexpr std::uint32_t kIconicState = 3;  // WM_STATE's value for a minimised window

/// Frees what xcb hands out with malloc.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

/// Xcb replies to requests sent together: all requests first, then all answers, so a look at
/// many windows costs one round trip. A vanished window's answer is empty, not an error that
/// ends anything.
template <typename Cookie, typename Reply, typename Send, typename Receive>
std::vector<XcbReply<Reply>> AskEach(xcb_connection_t* connection,
                                     const std::vector<xcb_window_t>& windows, Send send,
                                     Receive receive) {
    std::vector<Cookie> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t window : windows) {
        cookies.push_back(send(connection, window));
    }
    std::vector<XcbReply<Reply>> replies;
    replies.reserve(windows.size());
    for (Cookie cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        replies.emplace_back(receive(connection, cookie, &error));
        std::free(error);
    }
    return replies;
}

/// One display connection and what the watch needs from it; closed when it goes.
class Connection {
  public:
    explicit Connection(const std::string& name) {
        int screenNumber = 0;
        connection_ = xcb_connect(name.empty() ? nullptr : name.c_str(), &screenNumber);
        if (xcb_connection_has_error(connection_) != 0) {
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
            xcb_screen_next(&screens);
        }
        if (screens.rem == 0) {
            return;  // no such screen: ok() stays false
        }
        root_ = screens.data->root;
        usable_ = true;
        pidAtom_ = Atom("_NET_WM_PID");
        changeStateAtom_ = Atom("WM_CHANGE_STATE");
        // Windows appearing or being framed wake the watch at once, not at its next look.
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~Connection() { xcb_disconnect(connection_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ok() const { return usable_ && xcb_connection_has_error(connection_) == 0; }
    int fd() const { return xcb_get_file_descriptor(connection_); }

    /// Reads every event that has arrived; true when one of them may mean a new window.
    bool DrainEvents() {
        bool windowsChanged = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const std::uint8_t type = event->response_type & 0x7f;
            windowsChanged = windowsChanged || type == XCB_CREATE_NOTIFY ||
                             type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY;
            std::free(event);  // errors of our requests (a window already gone) end here too
        }
        return windowsChanged;
    }

    /// The top-level windows: the root's children, and for each of them, the children one level
    /// down (window managers put clients into frames).
    std::vector<xcb_window_t> TopLevelWindows() {
        std::vector<xcb_window_t> windows;
        xcb_generic_error_t* error = nullptr;
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), &error));
        std::free(error);
        if (!tree) {
            return windows;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
        const auto inner = AskEach<xcb_query_tree_cookie_t, xcb_query_tree_reply_t>(
            connection_, windows, xcb_query_tree, xcb_query_tree_reply);
        for (const auto& reply : inner) {
            if (reply) {
                const xcb_window_t* grandchildren = xcb_query_tree_children(reply.get());
                windows.insert(windows.end(), grandchildren,
                               grandchildren + xcb_query_tree_children_length(reply.get()));
            }
        }
        return windows;
    }

    /// The _NET_WM_PID of each window, 0 where it carries none.
    std::vector<pid_t> WindowPids(const std::vector<xcb_window_t>& windows) {
        const xcb_atom_t pidAtom = pidAtom_;
        const auto replies = AskEach<xcb_get_property_cookie_t, xcb_get_property_reply_t>(
            connection_, windows,
            [pidAtom](xcb_connection_t* c, xcb_window_t window) {
                return xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
            },
            xcb_get_property_reply);
        std::vector<pid_t> pids;
        pids.reserve(windows.size());
        for (const auto& reply : replies) {
            pid_t pid = 0;
            if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
                xcb_get_property_value_length(reply.get()) == 4) {
                pid = static_cast<pid_t>(
                    *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())));
            }
            pids.push_back(pid);
        }
        return pids;
    }

    /// Whether each window has been mapped (a window is only minimised or hidden once it is
    /// shown: before that, the window manager would show it anyway when the program maps it).
    std::vector<bool> Mapped(const std::vector<xcb_window_t>& windows) {
        const auto replies =
            AskEach<xcb_get_window_attributes_cookie_t, xcb_get_window_attributes_reply_t>(
                connection_, windows, xcb_get_window_attributes, xcb_get_window_attributes_reply);
        std::vector<bool> mapped;
        mapped.reserve(windows.size());
        for (const auto& reply : replies) {
            mapped.push_back(reply && reply->map_state != XCB_MAP_STATE_UNMAPPED);
        }
        return mapped;
    }

    /// Withdraws the window as a program does: unmaps it and tells the window manager.
    void Hide(xcb_window_t window) {
        xcb_unmap_window(connection_, window);
        xcb_unmap_notify_event_t event{};
        event.response_type = XCB_UNMAP_NOTIFY;
        event.event = root_;
        event.window = window;
        SendToWindowManager(&event, sizeof event);
    }

    /// Asks the window manager to minimise the window.
    void Iconify(xcb_window_t window) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = changeStateAtom_;
        event.data.data32[0] = kIconicState;
        SendToWindowManager(&event, sizeof event);
    }

    void Flush() { xcb_flush(connection_); }

  private:
    xcb_atom_t Atom(const char* name) {
        xcb_generic_error_t* error = nullptr;
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            &error));
        std::free(error);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    void SendToWindowManager(const void* event, std::size_t size) {
        char buffer[32] = {};  // every X event is 32 bytes on the wire
        std::memcpy(buffer, event, std::min(size, sizeof buffer));
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       buffer);
    }

    xcb_connection_t* connection_ = nullptr;
    bool usable_ = false;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    xcb_atom_t changeStateAtom_ = XCB_ATOM_NONE;
};

/// One look at the display: the pending launches' windows that are shown now and were not
/// handled yet are minimised or hidden, each once.
void LookAndAct(Connection& connection, std::mutex& mutex,
                std::unordered_map<pid_t, X11WindowShower::Pending>& pending) {
    const std::vector<xcb_window_t> windows = connection.TopLevelWindows();
    const std::vector<pid_t> pids = connection.WindowPids(windows);
    std::vector<std::size_t> found;  // indices into windows
    {
        std::lock_guard lock(mutex);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const auto launch = pids[i] > 0 ? pending.find(pids[i]) : pending.end();
            if (launch != pending.end() && std::ranges::find(launch->second.handled, windows[i]) ==
                                               launch->second.handled.end()) {
                found.push_back(i);
            }
        }
    }
    if (found.empty()) {
        return;
    }
    std::vector<xcb_window_t> candidates;
    for (std::size_t i : found) {
        candidates.push_back(windows[i]);
    }
    const std::vector<bool> mapped = connection.Mapped(candidates);
    {
        std::lock_guard lock(mutex);
        for (std::size_t c = 0; c < found.size(); ++c) {
            const auto launch = pending.find(pids[found[c]]);
            if (!mapped[c] || launch == pending.end()) {
                continue;
            }
            launch->second.handled.push_back(candidates[c]);
            if (launch->second.showCommand == kShowHidden) {
                connection.Hide(candidates[c]);
            } else {
                connection.Iconify(candidates[c]);
            }
        }
    }
    connection.Flush();
}

/// The display named, or $DISPLAY's (read once here, not in the watching thread).
std::string DisplayOrDefault(std::string displayName) {
    const char* display = std::getenv("DISPLAY");
    return !displayName.empty() ? displayName : display != nullptr ? display : "";
}

}  // namespace

X11WindowShower::X11WindowShower(std::string displayName, std::chrono::milliseconds searchTime,
                                 std::chrono::milliseconds idleTime)
    : displayName_(DisplayOrDefault(std::move(displayName))),
      searchTime_(searchTime),
      idleTime_(idleTime),
      wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

X11WindowShower::~X11WindowShower() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

void X11WindowShower::ApplyShowCommand(pid_t pid, std::uint16_t showCommand) {
    if (showCommand != kShowIconized && showCommand != kShowHidden) {
        return;
    }
    if (displayName_.empty() || wakeFd_ < 0) {
        return;  // no X11 display (a Wayland session without XWayland): the program shows normally
    }
    std::lock_guard lock(mutex_);
    if (stopping_) {
        return;
    }
    const bool wasIdle = pending_.empty();
    pending_[pid] = Pending{showCommand, std::chrono::steady_clock::now() + searchTime_, {}};
    if (running_) {
        if (wasIdle) {
            Wake();  // the thread sleeps until its idle time is over; with launches pending it
                     // looks every interval anyway
        }
        return;
    }
    // The thread before, if any, has decided to end and takes no lock any more; at most it is
    // still closing its connection.
    if (thread_.joinable()) {
        thread_.join();
    }
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void X11WindowShower::WaitForWatches() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.empty(); });
}

void X11WindowShower::WaitForIdle() {
    std::thread ending;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !running_; });
        ending.swap(thread_);
    }
    if (ending.joinable()) {
        ending.join();
    }
}

void X11WindowShower::Wake() {
    const std::uint64_t one = 1;
    if (wakeFd_ >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof one);
    }
}

void X11WindowShower::Run() {
    ::pthread_setname_np(::pthread_self(), "x11-show-modes");  // seen in /proc and debuggers
    using Clock = std::chrono::steady_clock;
    Connection connection(displayName_);
    auto lastPending = Clock::now();
    Clock::time_point lastLook;
    for (;;) {
        const bool windowsChanged = connection.ok() && connection.DrainEvents();
        std::unique_lock lock(mutex_);
        const auto now = Clock::now();
        std::erase_if(pending_, [now](const auto& entry) { return entry.second.deadline <= now; });
        if (stopping_ || !connection.ok()) {
            // The display has gone (or never answered): the watches end quietly, and a later
            // launch connects again.
            pending_.clear();
        }
        if (pending_.empty()) {
            changed_.notify_all();
            if (stopping_ || !connection.ok() || now - lastPending >= idleTime_) {
                running_ = false;  // a launch from now on starts a new thread
                changed_.notify_all();
                break;  // the connection closes outside the lock
            }
        } else {
            lastPending = now;
        }
        // Look at the windows at each interval, and at once when windows appear.
        if (!pending_.empty() && (windowsChanged || now - lastLook >= kLookInterval)) {
            lastLook = now;
            lock.unlock();
            LookAndAct(connection, mutex_, pending_);
            lock.lock();
        }
        const auto sinceLook = Clock::now() - (pending_.empty() ? lastPending : lastLook);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            (pending_.empty() ? idleTime_ : kLookInterval) - sinceLook);
        lock.unlock();

        pollfd fds[2] = {{connection.fd(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        ::poll(fds, 2, static_cast<int>(std::max<std::int64_t>(wait.count(), 0) + 1));
        std::uint64_t wakes = 0;  // a launch or the end: the loop above sees which
        [[maybe_unused]] const ssize_t read = ::read(wakeFd_, &wakes, sizeof wakes);
    }
}

}  // namespace marvend
