/*
 * Reads wall time from Qt in UTC and uptime from the kernel's monotonic clock, so setting the
 * system time moves only the former.
 */
#include "platform/Clock.h"

#include <time.h>

namespace qm {
namespace {
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    double uptime() const override { return double(uptimeNanoseconds()) / 1e9; }
    std::uint64_t uptimeNanoseconds() const override {
        timespec ts{};
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        // Widened before multiplying: 2 s and 5 ns give 2000000005.
        return std::uint64_t(ts.tv_sec) * 1000000000ull + std::uint64_t(ts.tv_nsec);
    }
};
}  // namespace

std::unique_ptr<Clock> makeSystemClock() {
    return std::make_unique<SystemClock>();
}

}  // namespace qm
