/*
 * Merges overlapping requests into one busy span by keeping the ids of those still running: the
 * first id opens the span, the removal of the last closes it. Each field is assigned just before
 * its own signal, and the general signal follows when the span's state is complete.
 */
#include "ai/AIRequestActivity.h"

#include <cmath>

namespace qm {

namespace {
// Infinity passes through here and is capped in elapsedSeconds.
double countable(double seconds) { return std::isnan(seconds) || seconds < 0 ? 0 : seconds; }
}  // namespace

AIRequestActivity& AIRequestActivity::shared() {
    static AIRequestActivity activity;  // made once, thread-safely, on first use
    return activity;
}

QUuid AIRequestActivity::begin(double now) {
    // Read before the insert below, after which the set is no longer empty.
    const bool startsSpan = m_requests.empty();
    if (startsSpan) {
        m_startedAt = now;
        emit startedAtChanged();
        m_finishedDuration = 0;
        emit finishedDurationChanged();
        m_isRunning = true;
        emit isRunningChanged();
    }
    const QUuid id = QUuid::createUuid();
    m_requests.insert(id);
    if (startsSpan) emit changed();
    return id;
}

void AIRequestActivity::end(const QUuid& id, double now) {
    if (!m_requests.erase(id)) return;
    if (!m_requests.empty()) return;
    // Requests running from 10 to 14 and from 12 to 17 give one span of 7 seconds, not a sum of 9.
    m_finishedDuration = countable(m_startedAt ? now - *m_startedAt : 0);
    emit finishedDurationChanged();
    m_isRunning = false;
    emit isRunningChanged();
    emit changed();
}

qint64 AIRequestActivity::elapsedSeconds(double now) const {
    const double value = countable(m_isRunning ? (m_startedAt ? now - *m_startedAt : 0) : m_finishedDuration);
    // Beyond any real uptime; also keeps the conversion defined for infinity.
    if (value >= 9.0e15) return qint64(9.0e15);
    return qint64(std::floor(value));
}

}  // namespace qm
