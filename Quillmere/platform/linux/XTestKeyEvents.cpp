/*
 * Translates host key events into XTest presses and releases and answers questions about held
 * keys. A post maps the key code to a keysym, checks for a key-down that the target owns the
 * active window, then sends modifiers and key through one helper that announces each to the input
 * counters first. The modifiers pressed stay recorded in m_heldModifiers between calls, so the
 * later key-up, a failed press or the destructor can release them.
 */
#include "platform/linux/XTestKeyEvents.h"
#include "platform/linux/X11Desktop.h"
#include "platform/linux/XInputCounters.h"
#include "platform/linux/XTestKeyboard.h"
#include <X11/keysym.h>
#include <utility>
#include <vector>

namespace qm {

std::optional<unsigned long> XTestKeyEvents::keysymFor(uint16_t keyCode) {
    // The host keyboard's virtual key codes (ANSI layout positions).
    static const std::pair<uint16_t, unsigned long> table[] = {
        {0, XK_a},
        {1, XK_s},
        {2, XK_d},
        {3, XK_f},
        {4, XK_h},
        {5, XK_g},
        {6, XK_z},
        {7, XK_x},
        {8, XK_c},
        {9, XK_v},
        {11, XK_b},
        {12, XK_q},
        {13, XK_w},
        {14, XK_e},
        {15, XK_r},
        {16, XK_y},
        {17, XK_t},
        {18, XK_1},
        {19, XK_2},
        {20, XK_3},
        {21, XK_4},
        {22, XK_6},
        {23, XK_5},
        {24, XK_equal},
        {25, XK_9},
        {26, XK_7},
        {27, XK_minus},
        {28, XK_8},
        {29, XK_0},
        {30, XK_bracketright},
        {31, XK_o},
        {32, XK_u},
        {33, XK_bracketleft},
        {34, XK_i},
        {35, XK_p},
        {36, XK_Return},
        {37, XK_l},
        {38, XK_j},
        {39, XK_apostrophe},
        {40, XK_k},
        {41, XK_semicolon},
        {42, XK_backslash},
        {43, XK_comma},
        {44, XK_slash},
        {45, XK_n},
        {46, XK_m},
        {47, XK_period},
        {48, XK_Tab},
        {49, XK_space},
        {50, XK_grave},
        {51, XK_BackSpace},
        {53, XK_Escape},
        {55, XK_Super_L},
        {56, XK_Shift_L},
        {57, XK_Caps_Lock},
        {58, XK_Alt_L},
        {59, XK_Control_L},
        {60, XK_Shift_R},
        {61, XK_Alt_R},
        {62, XK_Control_R},
        {115, XK_Home},
        {116, XK_Page_Up},
        {117, XK_Delete},
        {119, XK_End},
        {121, XK_Page_Down},
        {123, XK_Left},
        {124, XK_Right},
        {125, XK_Down},
        {126, XK_Up},
    };
    // Codes not in the table, such as 10, give no keysym, and post then refuses the event.
    for (const auto& [code, sym] : table)
        if (code == keyCode) return sym;
    return std::nullopt;
}

XTestKeyEvents::XTestKeyEvents()
    : m_desktop(X11Desktop::open()), m_keyboard(XTestKeyboard::open()), m_counters(std::make_unique<XInputCounters>()) {}

XTestKeyEvents::~XTestKeyEvents() {
    // Covers a key-down whose key-up was never posted; the keyboard member is still alive while
    // this body runs.
    if (m_keyboard)  // never leave a modifier pressed behind
        for (unsigned long sym : m_heldModifiers) m_keyboard->sendKey(sym, false);
}

bool XTestKeyEvents::post(const KeyEvent& event) {
    const auto sym = keysymFor(event.keyCode);
    if (!sym || !m_keyboard || !m_desktop) return false;
    // Only a key-down asks who is in front: a release goes out whoever is in front by then,
    // or the key and its modifiers would stay held for every later key of the user's.
    if (event.keyDown) {
        const auto active = m_desktop->activeWindow();
        if (!active || m_desktop->windowPid(*active) != event.pid) return false;
    }

    std::vector<unsigned long> modifiers;
    // Both flags lead to the same key, so it is listed once even when both are set. Command with
    // key code 8 presses Control_L and then c.
    if (event.flags & (modifier_flags::command | modifier_flags::control)) modifiers.push_back(XK_Control_L);
    if (event.flags & modifier_flags::shift) modifiers.push_back(XK_Shift_L);
    if (event.flags & modifier_flags::option) modifiers.push_back(XK_Alt_L);

    // Announced before it is sent, so the input counters never see our own keys.
    auto send = [this](unsigned long keysym, bool down) {
        // A key without a code is refused before it is announced; otherwise an announcement would
        // wait for an event that cannot come.
        const int code = m_keyboard->keycodeFor(keysym);
        if (code == 0) return false;
        m_counters->expectOwnKey(code, down);
        return m_keyboard->sendKey(keysym, down);
    };
    // Lets go of all recorded modifiers, including those from earlier key-downs, and forgets them
    // even if a send fails.
    auto releaseModifiers = [&] {
        for (unsigned long m : m_heldModifiers) send(m, false);
        m_heldModifiers.clear();
    };
    if (event.keyDown) {
        for (unsigned long m : modifiers) {
            // A second key-down before the key-up, such as a repeat, finds its modifiers already
            // held and does not press them again.
            if (m_heldModifiers.count(m)) continue;
            if (!send(m, true)) {
                releaseModifiers();
                return false;
            }
            m_heldModifiers.insert(m);
        }
        if (send(*sym, true)) return true;
        // The key did not go down, so the caller may send no key-up; the modifiers must be
        // released now.
        releaseModifiers();
        return false;
    }
    // The key goes up before its modifiers, the reverse of the press. The event's own flags play
    // no part: what was recorded is what gets released.
    const bool ok = send(*sym, false);
    releaseModifiers();
    return ok;
}

bool XTestKeyEvents::isKeyDown(uint16_t keyCode) const {
    const auto sym = keysymFor(keyCode);
    // An unknown key code, a missing keyboard or a key without a code in the map all read as not
    // held.
    return sym && m_keyboard && m_keyboard->isKeyDown(*sym).value_or(false);
}

// Reads the real key state, so it does not mirror post: a Control pressed for a command flag is
// reported here as control, and command stands for Super alone.
uint64_t XTestKeyEvents::modifierFlags() const {
    if (!m_keyboard) return 0;
    auto held = [&](unsigned long a, unsigned long b) {
        return m_keyboard->isKeyDown(a).value_or(false) || m_keyboard->isKeyDown(b).value_or(false);
    };
    uint64_t flags = 0;
    if (held(XK_Control_L, XK_Control_R)) flags |= modifier_flags::control;
    if (held(XK_Shift_L, XK_Shift_R)) flags |= modifier_flags::shift;
    if (held(XK_Alt_L, XK_Alt_R)) flags |= modifier_flags::option;
    if (held(XK_Super_L, XK_Super_R)) flags |= modifier_flags::command;
    return flags;
}

InputCounters XTestKeyEvents::inputCounters() const { return m_counters->counters(); }

}  // namespace qm
