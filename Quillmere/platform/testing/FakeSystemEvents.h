#pragma once
// System events a test sends when it wants them.
#include "platform/SystemEvents.h"

namespace qm {

class FakeSystemEvents : public SystemEvents {
    Q_OBJECT
public:
    using SystemEvents::SystemEvents;
    void becomeActive() { emit applicationBecameActive(); }
    void wake() { emit didWake(); }
    void setClock() { emit systemClockChanged(); }
    void changeTimeZone() { emit systemTimeZoneChanged(); }
};

}  // namespace qm
