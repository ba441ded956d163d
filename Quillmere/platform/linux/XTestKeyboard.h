#pragma once
// Synthetic key presses through the XTest extension. They reach whichever window has the
// keyboard focus, so callers activate the target window first. Key codes come from the
// server's current keyboard map (XKeysymToKeycode). Holds its own Xlib connection; use it
// from one thread at a time.
#include <memory>
#include <optional>

typedef struct _XDisplay Display;

namespace qm {

class XTestKeyboard {
public:
    struct Modifiers {
        bool control = false;
        bool shift = false;
        bool alt = false;
    };

    // nullptr when there is no X server or it lacks XTest.
    static std::unique_ptr<XTestKeyboard> open();
    ~XTestKeyboard();
    XTestKeyboard(const XTestKeyboard&) = delete;
    XTestKeyboard& operator=(const XTestKeyboard&) = delete;

    // Presses the modifiers, presses and releases the key, releases the modifiers, and waits
    // until the server has processed it. False when a key has no code in the keyboard map.
    bool postKey(unsigned long keysym, Modifiers modifiers);
    // One key press or release; false when the key has no code in the keyboard map.
    bool sendKey(unsigned long keysym, bool down);
    // The X key code of a keysym in the current map; 0 when it has none.
    int keycodeFor(unsigned long keysym) const;
    // Whether the key is held down now; absent when it has no code.
    std::optional<bool> isKeyDown(unsigned long keysym) const;
    // Whether any Control, Shift, Alt or Super key is held down now.
    bool anyModifierDown() const;

private:
    explicit XTestKeyboard(Display* display) : m_display(display) {}
    Display* m_display;
};

}  // namespace qm
