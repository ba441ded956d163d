/*
 * Builds the held-key scan and the full key press on the backend's primitives.
 */
#include "platform/KeyEvents.h"

namespace qm {

bool KeyEvents::anyKeyDown() const {
    for (uint16_t code = 0; code < key_codes::count; ++code)
        if (isKeyDown(code)) return true;
    return false;
}

bool KeyEvents::press(int64_t pid, uint16_t keyCode, uint64_t flags) {
    // No key up follows a failed key down.
    if (!post({pid, keyCode, true, flags})) return false;
    return post({pid, keyCode, false, flags});
}

}  // namespace qm
