/*
 * Sends key presses and reads key state over one Xlib connection, which open() creates and the
 * destructor closes. Keysyms are turned into key codes at each call, and code 0 means the keyboard
 * map has no such key. The sending methods sync with the server before they return.
 */
#include "platform/linux/XTestKeyboard.h"
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <vector>

namespace qm {

std::unique_ptr<XTestKeyboard> XTestKeyboard::open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor)) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<XTestKeyboard>(new XTestKeyboard(display));
}

XTestKeyboard::~XTestKeyboard() { XCloseDisplay(m_display); }

bool XTestKeyboard::postKey(unsigned long keysym, Modifiers modifiers) {
    // All codes are looked up before anything is pressed, so a missing key returns false with no
    // modifier left down.
    std::vector<KeyCode> held;
    auto add = [&](bool on, KeySym sym) {
        if (!on) return true;
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        if (code == 0) return false;
        held.push_back(code);
        return true;
    };
    if (!add(modifiers.control, XK_Control_L) || !add(modifiers.shift, XK_Shift_L) || !add(modifiers.alt, XK_Alt_L))
        return false;
    const KeyCode key = XKeysymToKeycode(m_display, keysym);
    if (key == 0) return false;
    for (KeyCode code : held) XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, True, CurrentTime);
    XTestFakeKeyEvent(m_display, key, False, CurrentTime);
    // Released in reverse: Control, Shift, key down becomes key, Shift, Control up.
    for (auto it = held.rbegin(); it != held.rend(); ++it) XTestFakeKeyEvent(m_display, *it, False, CurrentTime);
    XSync(m_display, False);
    return true;
}

bool XTestKeyboard::sendKey(unsigned long keysym, bool down) {
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (code == 0) return false;
    XTestFakeKeyEvent(m_display, code, down ? True : False, CurrentTime);
    XSync(m_display, False);
    return true;
}

int XTestKeyboard::keycodeFor(unsigned long keysym) const { return XKeysymToKeycode(m_display, keysym); }

std::optional<bool> XTestKeyboard::isKeyDown(unsigned long keysym) const {
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    if (code == 0) return std::nullopt;
    // One bit for each of the 256 possible key codes. Code 37 is byte 4, bit 5, since 37 = 4 * 8 +
    // 5.
    char keys[32] = {};
    XQueryKeymap(m_display, keys);
    return (keys[code / 8] & (1 << (code % 8))) != 0;
}

bool XTestKeyboard::anyModifierDown() const {
    // A modifier absent from the keyboard map counts as not held.
    for (KeySym sym : {XK_Control_L, XK_Control_R, XK_Shift_L, XK_Shift_R, XK_Alt_L, XK_Alt_R, XK_Super_L, XK_Super_R})
        if (isKeyDown(sym).value_or(false)) return true;
    return false;
}

}  // namespace qm
