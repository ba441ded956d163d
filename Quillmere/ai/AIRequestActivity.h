#pragma once
// The process-wide clock of running AI requests: when the current (or last) run of
// requests began, whether one still runs, and how long the last run took. Times are
// seconds of system uptime, passed in by the caller.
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

    std::optional<double> startedAt() const { return m_startedAt; }   // never cleared once set
    bool isRunning() const { return m_isRunning; }
    double finishedDuration() const { return m_finishedDuration; }

    // Registers a request; the first one of a run starts the clock.
    QUuid begin(double uptime);
    // Removes the request; the last one to end stops the clock.
    void end(const QUuid& id, double uptime);
    // Whole seconds, never negative: running time so far, else the last run's duration.
    qint64 elapsedSeconds(double uptime) const;

signals:
    void changed();

private:
    std::optional<double> m_startedAt;
    bool m_isRunning = false;
    double m_finishedDuration = 0;
    std::set<QUuid> m_requests;
};

}  // namespace qm
