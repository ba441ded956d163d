#pragma once
#include "platform/KeyEvents.h"
#include <functional>
#include <set>
#include <vector>

namespace qm {

// Records every posted event; tests set held keys and counters, or act in onPost.
class FakeKeyEvents final : public KeyEvents {
public:
    bool post(const KeyEvent& event) override;
    bool isKeyDown(uint16_t keyCode) const override { return keysDown.count(keyCode) > 0; }
    uint64_t modifierFlags() const override { return heldModifiers; }
    InputCounters inputCounters() const override { return counters; }

    // The user's own input: moves the counter of that event type.
    void userInput(InputEventType type, uint32_t times = 1) { counters[size_t(type)] += times; }

    std::vector<KeyEvent> events;
    std::set<uint16_t> keysDown;
    uint64_t heldModifiers = 0;
    InputCounters counters{};
    bool failPosting = false;
    std::function<void(const KeyEvent&)> onPost;
    std::function<void(const KeyEvent&)> onRefusal;  // while failPosting, as the event is refused
};

}  // namespace qm
