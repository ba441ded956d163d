#pragma once
// The desktop's moments after which what the header shows may have changed: the application
// came to the front, the computer woke from sleep, the wall clock was set, the time zone
// changed. Each comes on the main thread; a source that is not there (no system bus, no
// login manager) loses only its own event.
#include <QObject>
#include <memory>

namespace qm {

class SystemEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void applicationBecameActive();
    void didWake();
    void systemClockChanged();
    void systemTimeZoneChanged();
};

// Qt's application state, logind's PrepareForSleep, a timer cancelled when the clock is set,
// and timedated's Timezone property.
std::unique_ptr<SystemEvents> makeLinuxSystemEvents();

}  // namespace qm
