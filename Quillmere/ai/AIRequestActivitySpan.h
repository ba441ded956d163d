#pragma once
// One registration with the running-request indicator, ended exactly once however the work
// ends: with an answer, a failure, a cancellation, an early return or the coroutine being
// dropped. Every caller that shows AI work on the indicator holds one for that work.
#include "ai/AIRequestActivity.h"
#include "platform/Clock.h"
#include <QUuid>

namespace qm {

class AIRequestActivitySpan {
public:
    AIRequestActivitySpan(AIRequestActivity& activity, const Clock& clock)
        : m_activity(activity), m_clock(clock), m_id(activity.begin(clock.uptime())) {}
    ~AIRequestActivitySpan() { m_activity.end(m_id, m_clock.uptime()); }
    AIRequestActivitySpan(const AIRequestActivitySpan&) = delete;
    AIRequestActivitySpan& operator=(const AIRequestActivitySpan&) = delete;

private:
    AIRequestActivity& m_activity;
    const Clock& m_clock;
    QUuid m_id;
};

}  // namespace qm
