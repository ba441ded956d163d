#pragma once
// The process-wide indicator of running AI requests: overlapping requests form one busy
// span from the first start to the last end. Times are seconds of system uptime (never
// wall-clock), passed in by the caller. Main thread only.
#include <QObject>
#include <QUuid>
#include <optional>
#include <set>

namespace qm {

class AIRequestActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static AIRequestActivity& shared();

    // Uptime at which the current, or the last, span began; kept after the span ends.
    std::optional<double> startedAt() const { return m_startedAt; }
    bool isRunning() const { return m_isRunning; }                  // true exactly while a request is registered
    double finishedDuration() const { return m_finishedDuration; }  // length of the last finished span

    // Registers a request; the first one while none runs starts a span.
    QUuid begin(double now);
    // Removes the request; the last one to end closes the span. An id that is not
    // registered (ended already, or never begun) changes nothing.
    void end(const QUuid& id, double now);
    // Whole seconds, fractions dropped: the running span so far, else the last span's
    // length. A negative or not-a-number value counts as 0.
    qint64 elapsedSeconds(double now) const;

signals:
    // One signal per field, in the order the fields are assigned, then `changed`.
    void startedAtChanged();
    void finishedDurationChanged();
    void isRunningChanged();
    void changed();

private:
    std::optional<double> m_startedAt;
    bool m_isRunning = false;
    double m_finishedDuration = 0;
    std::set<QUuid> m_requests;
};

}  // namespace qm
