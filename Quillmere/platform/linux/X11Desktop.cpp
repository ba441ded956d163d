#include "platform/linux/X11Desktop.h"
#include <QByteArrayList>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>
#include <cstdlib>

namespace qm {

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
}

std::unique_ptr<X11Desktop> X11Desktop::open() {
    auto c = std::make_unique<Connection>();
    c->xcb = xcb_connect(nullptr, &c->screen);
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
    if (!xcb_ewmh_get_wm_pid_reply(&m_c->ewmh, xcb_ewmh_get_wm_pid(&m_c->ewmh, w), &pid, nullptr) || pid == 0)
        return std::nullopt;
    return static_cast<int>(pid);
}

std::optional<QString> X11Desktop::windowTitle(Window w) const {
    xcb_ewmh_get_utf8_strings_reply_t name;
    if (xcb_ewmh_get_wm_name_reply(&m_c->ewmh, xcb_ewmh_get_wm_name(&m_c->ewmh, w), &name, nullptr)) {
        QString title = QString::fromUtf8(name.strings, static_cast<int>(name.strings_len));
        xcb_ewmh_get_utf8_strings_reply_wipe(&name);
        return title;
    }
    Reply p;
    p.r = xcb_get_property_reply(m_c->xcb, xcb_get_property(m_c->xcb, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 4096), nullptr);
    if (!p.r || p.r->type == XCB_ATOM_NONE) return std::nullopt;
    return QString::fromLocal8Bit(static_cast<const char*>(xcb_get_property_value(p.r)), xcb_get_property_value_length(p.r));
}

std::optional<X11Desktop::WindowClass> X11Desktop::windowClass(Window w) const {
    Reply p;
    p.r = xcb_get_property_reply(m_c->xcb, xcb_get_property(m_c->xcb, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024), nullptr);
    if (!p.r || p.r->type == XCB_ATOM_NONE) return std::nullopt;
    // Two NUL-terminated strings: instance, then class.
    const QByteArray raw(static_cast<const char*>(xcb_get_property_value(p.r)), xcb_get_property_value_length(p.r));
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
    if (w == XCB_WINDOW_NONE || w == XCB_INPUT_FOCUS_POINTER_ROOT) return std::nullopt;
    return w;
}

}
