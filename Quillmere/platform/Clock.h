#pragma once
// Wall-clock time and a monotonic uptime (seconds since boot, the base of input-event
// timestamps), behind one interface so tests can set both.
#include <QDateTime>
#include <memory>

namespace qm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;   // UTC
    virtual double uptime() const = 0;   // seconds, never goes back
};

std::unique_ptr<Clock> makeSystemClock();

}  // namespace qm
