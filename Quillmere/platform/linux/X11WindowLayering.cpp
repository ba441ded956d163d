#include "platform/WindowLayering.h"

#include "platform/linux/X11Desktop.h"
#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>
#include <utility>

namespace qm {

namespace {

class X11WindowLayering final : public WindowLayering {
public:
    explicit X11WindowLayering(std::chrono::milliseconds limit) : m_limit(limit) {}

    void keepAbove(QWindow& window, bool above) override {
        // Above and, meanwhile, without taking the focus on a click: a click-to-focus window
        // manager would otherwise hand it from the window the work brought forward to us.
        Qt::WindowFlags flags = window.flags();
        flags.setFlag(Qt::WindowStaysOnTopHint, above);
        flags.setFlag(Qt::WindowDoesNotAcceptFocus, above);
        window.setFlags(flags);
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection()) return;
        // Out to the window manager now: the host's activation that follows goes over another
        // connection and would overtake a request still waiting in Qt's.
        xcb_flush(x11->connection());
        if (!above || !window.isVisible()) return;
        if (!std::exchange(m_opened, true)) m_desktop = X11Desktop::open();
        if (!m_desktop || !m_desktop->supportsAbove()) return;
        m_desktop->waitUntilAbove(static_cast<X11Desktop::Window>(window.winId()), m_limit);
    }

private:
    std::chrono::milliseconds m_limit;
    std::unique_ptr<X11Desktop> m_desktop;
    bool m_opened = false;
};

}  // namespace

std::unique_ptr<WindowLayering> makeX11WindowLayering(std::chrono::milliseconds limit) {
    return std::make_unique<X11WindowLayering>(limit);
}

}  // namespace qm
