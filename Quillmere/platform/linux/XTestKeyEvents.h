#pragma once
// Key events over XTest. Key codes are the host conventions of KeyEvents (key_codes), mapped
// to X keysyms through the server's keyboard map; Command and Control both press Control,
// Option presses Alt. X cannot address a process, so a key-down is posted only while the
// process owns the active window: a key never lands in another application. Its release
// (and its modifiers') always goes out, so nothing stays held.
#include "platform/KeyEvents.h"
#include <memory>
#include <optional>
#include <set>

namespace qm {

class X11Desktop;
class XTestKeyboard;
class XInputCounters;

class XTestKeyEvents final : public KeyEvents {
public:
    XTestKeyEvents();
    ~XTestKeyEvents() override;

    bool post(const KeyEvent& event) override;
    bool isKeyDown(uint16_t keyCode) const override;
    // Held Control, Shift, Alt and Super keys as control, shift, option and command.
    uint64_t modifierFlags() const override;
    InputCounters inputCounters() const override;

    // The keysym for a key code of the host conventions; absent for codes without one.
    static std::optional<unsigned long> keysymFor(uint16_t keyCode);

private:
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<XTestKeyboard> m_keyboard;
    std::unique_ptr<XInputCounters> m_counters;
    std::set<unsigned long> m_heldModifiers;  // pressed by a key-down, released by its key-up
};

}  // namespace qm
