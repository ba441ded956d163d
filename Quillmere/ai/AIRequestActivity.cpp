#include "ai/AIRequestActivity.h"

#include <cmath>

namespace qm {

AIRequestActivity& AIRequestActivity::shared() {
    static AIRequestActivity activity;
    return activity;
}

QUuid AIRequestActivity::begin(double uptime) {
    const QUuid id = QUuid::createUuid();
    if (m_requests.empty()) {
        m_startedAt = uptime;
        m_finishedDuration = 0;
        m_isRunning = true;
    }
    m_requests.insert(id);
    emit changed();
    return id;
}

void AIRequestActivity::end(const QUuid& id, double uptime) {
    if (!m_requests.erase(id)) return;
    if (m_requests.empty()) {
        m_finishedDuration = std::max(0.0, uptime - m_startedAt.value_or(uptime));
        m_isRunning = false;
    }
    emit changed();
}

qint64 AIRequestActivity::elapsedSeconds(double uptime) const {
    const double value = m_isRunning ? uptime - m_startedAt.value_or(uptime) : m_finishedDuration;
    return value <= 0 ? 0 : qint64(std::floor(value));
}

}  // namespace qm
