#pragma once
// Wall-clock time and a monotonic uptime (seconds since boot, the base of input-event
// timestamps), behind one interface so tests can set both.
#include <QDateTime>
#include <cstdint>
#include <memory>

namespace qm {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // UTC
    virtual double uptime() const = 0;  // seconds, never goes back
    // The same clock in whole nanoseconds.
    virtual std::uint64_t uptimeNanoseconds() const { return std::uint64_t(uptime() * 1e9); }
};

std::unique_ptr<Clock> makeSystemClock();

}  // namespace qm
