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

class FakeClock final : public Clock {
public:
    QDateTime now() const override { return current; }
    double uptime() const override { return uptimeSeconds; }
    void advance(double seconds) {
        current = current.addMSecs(qint64(seconds * 1000.0));
        uptimeSeconds += seconds;
    }
    QDateTime current = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    double uptimeSeconds = 1000.0;
};

}  // namespace qm
