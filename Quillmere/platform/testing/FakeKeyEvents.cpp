/*
 * Records a posted event before onPost runs, or refuses it unrecorded and runs onRefusal.
 */
#include "platform/testing/FakeKeyEvents.h"

namespace qm {

bool FakeKeyEvents::post(const KeyEvent& event) {
    if (failPosting) {
        if (onRefusal) onRefusal(event);
        return false;
    }
    events.push_back(event);
    if (onPost) onPost(event);
    return true;
}

}  // namespace qm
