#pragma once
// Synthetic key presses to another process, the keyboard's key state, and the session's
// input counters (so a caller can tell whether the user typed or clicked meanwhile).
// Key codes and flags use the host conventions the automation was written for;
// the X11 backend translates them (Command maps to Control).
#include <array>
#include <cstddef>
#include <cstdint>

namespace qm {

namespace key_codes {
constexpr uint16_t c = 8;
constexpr uint16_t v = 9;
constexpr uint16_t deleteKey = 51;
constexpr uint16_t forwardDelete = 117;
constexpr uint16_t leftArrow = 123;
constexpr uint16_t rightArrow = 124;
constexpr uint16_t count = 128;  // key codes 0 ... 127 are checked for held keys
}  // namespace key_codes

namespace modifier_flags {
constexpr uint64_t shift = 0x20000;
constexpr uint64_t control = 0x40000;
constexpr uint64_t option = 0x80000;
constexpr uint64_t command = 0x100000;
}  // namespace modifier_flags

// The counted input event types, in the order of InputCounters.
enum class InputEventType {
    KeyDown,
    KeyUp,
    FlagsChanged,
    LeftMouseDown,
    LeftMouseUp,
    LeftMouseDragged,
    RightMouseDown,
    RightMouseUp,
    RightMouseDragged,
    OtherMouseDown,
    OtherMouseUp,
    OtherMouseDragged,
    ScrollWheel,
};
constexpr size_t kInputEventTypeCount = 13;
using InputCounters = std::array<uint32_t, kInputEventTypeCount>;

struct KeyEvent {
    int64_t pid = 0;
    uint16_t keyCode = 0;
    bool keyDown = true;
    uint64_t flags = 0;
    bool operator==(const KeyEvent&) const = default;
};

class KeyEvents {
public:
    virtual ~KeyEvents() = default;
    // False when the event could not be created or delivered.
    virtual bool post(const KeyEvent& event) = 0;
    virtual bool isKeyDown(uint16_t keyCode) const = 0;
    virtual uint64_t modifierFlags() const = 0;       // modifier_flags of the held modifiers
    virtual InputCounters inputCounters() const = 0;  // session-wide, never reset

    bool anyKeyDown() const;  // any of key codes 0 ... 127
    // Key down then key up with the same flags, nothing in between; false if either fails.
    bool press(int64_t pid, uint16_t keyCode, uint64_t flags);
};

}  // namespace qm
