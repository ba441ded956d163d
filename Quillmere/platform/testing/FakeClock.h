#pragma once
// A clock the test sets and advances by hand.
#include "platform/Clock.h"

namespace qm {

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
