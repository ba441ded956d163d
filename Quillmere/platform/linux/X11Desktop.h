#pragma once
// The running windows of the X11 desktop through the window manager's EWMH properties:
// the client list, each window's process id, title and class, the active window, and
// activation requests. Holds its own X connection (xcb, safe from any thread).
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class X11Desktop {
public:
    using Window = uint32_t;
    struct WindowClass {
        QString instance;
        QString className;
    };

    // Connects to $DISPLAY; nullptr when there is no X server.
    static std::unique_ptr<X11Desktop> open();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Whether a EWMH window manager runs (_NET_SUPPORTING_WM_CHECK on the root window).
    bool hasWindowManager() const;
    // _NET_CLIENT_LIST in mapping order; absent when the property cannot be read.
    std::optional<std::vector<Window>> clientWindows() const;
    std::optional<Window> activeWindow() const;              // _NET_ACTIVE_WINDOW; absent when none
    std::optional<int> windowPid(Window w) const;            // _NET_WM_PID
    std::optional<QString> windowTitle(Window w) const;      // _NET_WM_NAME, else WM_NAME
    std::optional<WindowClass> windowClass(Window w) const;  // WM_CLASS
    // _NET_CLIENT_LIST_STACKING, bottom to top; absent when the property cannot be read.
    std::optional<std::vector<Window>> stackedClientWindows() const;
    // Client windows owned by this process id.
    std::vector<Window> windowsOfPid(int pid) const;
    // Its topmost client window (by stacking order, else by mapping order); absent when none.
    std::optional<Window> topWindowOfPid(int pid) const;
    // Asks the window manager to activate `w` (a pager's request, which WMs honour).
    bool requestActivation(Window w) const;
    // The window that has the keyboard focus (may be a child of a client window).
    std::optional<Window> inputFocus() const;
    // Whether the window manager keeps windows above the others on request (_NET_SUPPORTED
    // lists _NET_WM_STATE_ABOVE).
    bool supportsAbove() const;
    // Whether the window manager reports `w` above the others (_NET_WM_STATE_ABOVE), now or
    // within `limit`; woken by the changes of the property, not by polling.
    bool waitUntilAbove(Window w, std::chrono::milliseconds limit) const;

private:
    struct Connection;
    explicit X11Desktop(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> m_c;
};

}  // namespace qm
