#pragma once
// Where a snapshot takes "now" from; tests pass their own.
#include <QDateTime>

class CCClock {
public:
    virtual ~CCClock() = default;
    virtual QDateTime now() const = 0;
};

// The system clock.
class CCSystemClock final : public CCClock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
};
