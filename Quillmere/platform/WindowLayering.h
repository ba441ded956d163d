#pragma once
// Keeping one of the program's windows above the others while the program works in another
// application's window, which that work brings to the front.
#include <chrono>
#include <memory>

class QWindow;

namespace qm {

class WindowLayering {
public:
    virtual ~WindowLayering() = default;
    // Puts the window above the others, or back among them. Putting it above returns once the
    // window manager has done so (or gave no sign of it within the backend's limit), so that a
    // window activated next is not raised over it.
    virtual void keepAbove(QWindow& window, bool above) = 0;
};

// X11: Qt's stay-on-top flag, with a window that a click does not focus meanwhile, sent at
// once (Qt keeps its requests until its event loop turns) and awaited, at most `limit`, until
// the window manager reports the window above (_NET_WM_STATE_ABOVE). Connects to the X server
// on first use; off X11 only the flags are set.
std::unique_ptr<WindowLayering> makeX11WindowLayering(std::chrono::milliseconds limit = std::chrono::milliseconds(500));

}  // namespace qm
