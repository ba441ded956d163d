/*
 * Reads window properties from the X server and sends activation requests, over one private xcb
 * connection that open() sets up and Connection tears down. Each query sends its request and
 * blocks for the reply at once, so every call costs at least one round trip. A failed read comes
 * back as an absent value or false, not as an error. waitUntilAbove() is the one method that
 * selects events, and it empties the event queue before it returns from its wait.
 */
#include "platform/linux/X11Desktop.h"
#include <QByteArrayList>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <algorithm>
#include <cstdlib>
#include <poll.h>

namespace qm {

// Owns the connection and the EWMH atoms. The wipe runs only once the atoms were loaded, and the
// disconnect comes last.
struct X11Desktop::Connection {
    xcb_connection_t* xcb = nullptr;
    xcb_ewmh_connection_t ewmh{};
    int screen = 0;
    bool ewmhReady = false;
    ~Connection() {
        if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
        if (xcb) xcb_disconnect(xcb);
    }
};

namespace {
struct Reply {
    xcb_get_property_reply_t* r = nullptr;
    ~Reply() { std::free(r); }
};
}  // namespace

std::unique_ptr<X11Desktop> X11Desktop::open() {
    auto c = std::make_unique<Connection>();
    c->xcb = xcb_connect(nullptr, &c->screen);
    // xcb_connect() reports failure through the error state of the object it returns, so a
    // non-null pointer proves nothing. On this early return the destructor of Connection still
    // disconnects.
    if (!c->xcb || xcb_connection_has_error(c->xcb)) return nullptr;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c->xcb, &c->ewmh);
    c->ewmhReady = xcb_ewmh_init_atoms_replies(&c->ewmh, cookies, nullptr) != 0;
    if (!c->ewmhReady) return nullptr;
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(c)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> c) : m_c(std::move(c)) {}
X11Desktop::~X11Desktop() = default;

bool X11Desktop::hasWindowManager() const {
    xcb_window_t check = XCB_WINDOW_NONE;
    auto cookie = xcb_ewmh_get_supporting_wm_check(&m_c->ewmh, m_c->ewmh.screens[m_c->screen]->root);
    return xcb_ewmh_get_supporting_wm_check_reply(&m_c->ewmh, cookie, &check, nullptr) && check != XCB_WINDOW_NONE;
}

std::optional<std::vector<X11Desktop::Window>> X11Desktop::clientWindows() const {
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_reply(&m_c->ewmh, xcb_ewmh_get_client_list(&m_c->ewmh, m_c->screen), &list, nullptr))
        return std::nullopt;
    // The list points into the reply's memory, so the windows are copied out before the wipe frees
    // it.
    std::vector<Window> out(list.windows, list.windows + list.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&list);
    return out;
}

std::optional<X11Desktop::Window> X11Desktop::activeWindow() const {
    xcb_window_t w = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(&m_c->ewmh, xcb_ewmh_get_active_window(&m_c->ewmh, m_c->screen), &w, nullptr) ||
        w == XCB_WINDOW_NONE)
        return std::nullopt;
    return w;
}

std::optional<int> X11Desktop::windowPid(Window w) const {
    uint32_t pid = 0;
    // A pid of 0 is treated like a missing property, so callers never match a window to process 0.
    if (!xcb_ewmh_get_wm_pid_reply(&m_c->ewmh, xcb_ewmh_get_wm_pid(&m_c->ewmh, w), &pid, nullptr) || pid == 0)
        return std::nullopt;
    return static_cast<int>(pid);
}

std::optional<QString> X11Desktop::windowTitle(Window w) const {
    xcb_ewmh_get_utf8_strings_reply_t name;
    if (xcb_ewmh_get_wm_name_reply(&m_c->ewmh, xcb_ewmh_get_wm_name(&m_c->ewmh, w), &name, nullptr)) {
        // The property's bytes are not NUL-terminated, so the length has to be passed along.
        QString title = QString::fromUtf8(name.strings, static_cast<int>(name.strings_len));
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        return title;
    }
    Reply p;
    // The length counts 32-bit units, so up to 16384 bytes of the title are read. Any property
    // type is accepted.
    p.r = xcb_get_property_reply(m_c->xcb, xcb_get_property(m_c->xcb, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 4096), nullptr);
    // A window without the property still yields a reply, with type NONE, so a null check alone
    // would not notice.
    if (!p.r || p.r->type == XCB_ATOM_NONE) return std::nullopt;
    return QString::fromLocal8Bit(static_cast<const char*>(xcb_get_property_value(p.r)), xcb_get_property_value_length(p.r));
}

std::optional<X11Desktop::WindowClass> X11Desktop::windowClass(Window w) const {
    Reply p;
    p.r = xcb_get_property_reply(m_c->xcb, xcb_get_property(m_c->xcb, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (!p.r || p.r->type == XCB_ATOM_NONE) return std::nullopt;
    // Two NUL-terminated strings: instance, then class.
    const QByteArray raw(static_cast<const char*>(xcb_get_property_value(p.r)), xcb_get_property_value_length(p.r));
    // The bytes "xterm\0XTerm\0" split into "xterm", "XTerm" and an empty tail. value() gives an
    // empty string where a part is missing, so a malformed property does not index out of range.
    const QList<QByteArray> parts = raw.split('\0');
    return WindowClass{QString::fromLocal8Bit(parts.value(0)), QString::fromLocal8Bit(parts.value(1))};
}

std::optional<std::vector<X11Desktop::Window>> X11Desktop::stackedClientWindows() const {
    xcb_ewmh_get_windows_reply_t list;
    if (!xcb_ewmh_get_client_list_stacking_reply(&m_c->ewmh, xcb_ewmh_get_client_list_stacking(&m_c->ewmh, m_c->screen),
                                                 &list, nullptr))
        return std::nullopt;
    std::vector<Window> out(list.windows, list.windows + list.windows_len);
    xcb_ewmh_get_windows_reply_wipe(&list);
    return out;
}

std::optional<X11Desktop::Window> X11Desktop::topWindowOfPid(int pid) const {
    const auto stacked = stackedClientWindows();
    // The stacking list runs bottom to top, so the reverse walk meets the topmost window first. An
    // absent pid never compares equal. When the list is unreadable or holds no match, the client
    // list decides.
    if (stacked)
        for (auto it = stacked->rbegin(); it != stacked->rend(); ++it)
            if (windowPid(*it) == pid) return *it;
    const auto windows = windowsOfPid(pid);
    if (windows.empty()) return std::nullopt;
    return windows.front();
}

std::vector<X11Desktop::Window> X11Desktop::windowsOfPid(int pid) const {
    std::vector<Window> out;
    for (Window w : clientWindows().value_or(std::vector<Window>{}))
        if (windowPid(w) == pid) out.push_back(w);
    return out;
}

// The request names the currently active window as the protocol provides, or NONE. True means only
// that the request was written out on a working connection; whether the window was activated has
// to be read back with activeWindow().
bool X11Desktop::requestActivation(Window w) const {
    const auto current = activeWindow();
    xcb_ewmh_request_change_active_window(&m_c->ewmh, m_c->screen, w, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                          XCB_CURRENT_TIME, current.value_or(XCB_WINDOW_NONE));
    return xcb_flush(m_c->xcb) > 0 && !xcb_connection_has_error(m_c->xcb);
}

std::optional<X11Desktop::Window> X11Desktop::inputFocus() const {
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(m_c->xcb, xcb_get_input_focus(m_c->xcb), nullptr);
    if (!r) return std::nullopt;
    const Window w = r->focus;
    std::free(r);
    // NONE and PointerRoot are special focus values rather than window ids.
    if (w == XCB_WINDOW_NONE || w == XCB_INPUT_FOCUS_POINTER_ROOT) return std::nullopt;
    return w;
}

bool X11Desktop::supportsAbove() const {
    xcb_ewmh_get_atoms_reply_t supported;
    if (!xcb_ewmh_get_supported_reply(&m_c->ewmh, xcb_ewmh_get_supported(&m_c->ewmh, m_c->screen), &supported, nullptr))
        return false;
    const bool found = std::find(supported.atoms, supported.atoms + supported.atoms_len, m_c->ewmh._NET_WM_STATE_ABOVE) !=
                       supported.atoms + supported.atoms_len;
    xcb_ewmh_get_atoms_reply_wipe(&supported);
    return found;
}

// Subscribes to the window's property changes, reads the state once, then sleeps until a change or
// the deadline and reads again. Even a limit of zero gets that first read. It blocks the calling
// thread for up to about `limit` plus the round trips.
bool X11Desktop::waitUntilAbove(Window w, std::chrono::milliseconds limit) const {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    xcb_connection_t* c = m_c->xcb;
    const auto isAbove = [&] {
        xcb_ewmh_get_atoms_reply_t state;
        if (!xcb_ewmh_get_wm_state_reply(&m_c->ewmh, xcb_ewmh_get_wm_state(&m_c->ewmh, w), &state, nullptr)) return false;
        const bool above = std::find(state.atoms, state.atoms + state.atoms_len, m_c->ewmh._NET_WM_STATE_ABOVE) !=
                           state.atoms + state.atoms_len;
        xcb_ewmh_get_atoms_reply_wipe(&state);
        return above;
    };
    // Our own interest in the window's properties, selected before the first read so that no
    // change falls between the two; the window's owner keeps its own.
    const auto select = [&](uint32_t mask) {
        // The checked form waits for the server's answer, so when it returns without an error the
        // mask is in force.
        return xcb_request_check(c, xcb_change_window_attributes_checked(c, w, XCB_CW_EVENT_MASK, &mask));
    };
    // An error here, for instance because the window is already gone, ends the wait before it
    // starts.
    if (xcb_generic_error_t* error = select(XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        std::free(error);
        return false;
    }
    bool above = isAbove();
    while (!above && !xcb_connection_has_error(c)) {
        bool changed = false;
        // The queue is drained completely before the state is read, so a burst of changes costs
        // one read.
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // The top bit marks events sent by another client; masking it off leaves the event's
            // type.
            if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
                changed = changed || (notify->window == w && notify->atom == m_c->ewmh._NET_WM_STATE);
            }
            std::free(event);
        }
        if (changed && (above = isAbove())) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        // One sleep lasts at most a second: with 2500 ms left it takes 1000, 1000 and 500. In
        // between, the loop looks at the event queue and the connection's error state again, even
        // if the descriptor stayed silent.
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&fd, 1, int(std::min<long long>(left, 1000)));
    }
    // Clearing the mask is also a full round trip, so events sent before it took effect have
    // arrived by the time the queue is emptied below.
    if (xcb_generic_error_t* error = select(0)) std::free(error);
    // Nothing of this wait stays queued for the connection's other readers.
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
    return above;
}

}  // namespace qm
