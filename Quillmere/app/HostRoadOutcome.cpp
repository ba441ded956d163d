#include "app/HostRoadOutcome.h"

#include "app/AppModel.h"
#include <QTimer>

namespace qm {

HostRoadOutcome::HostRoadOutcome(AppModel& model, ScrivelAutomation& automation, RunningApps& apps, QObject* parent)
    : QObject(parent), m_model(model), m_automation(automation), m_apps(apps) {
    m_automation.setOperationEndHandler([this](const ScrivelAutomation::OperationEnd& end) { operationEnded(end); });
    connect(&m_model, &AppModel::isBusyChanged, this, [this] {
        if (!m_model.isBusy() && m_ran) scheduleSettle();
    });
}

HostRoadOutcome::~HostRoadOutcome() { m_automation.setOperationEndHandler({}); }

void HostRoadOutcome::operationEnded(const ScrivelAutomation::OperationEnd& end) {
    m_ran = true;
    m_failed = m_failed || end.failed;
    m_wrote = m_wrote || end.wroteIntoHost;
    // A road that runs without the busy flag ends with its operation.
    if (!m_model.isBusy()) scheduleSettle();
}

void HostRoadOutcome::scheduleSettle() {
    if (std::exchange(m_settleQueued, true)) return;
    // After the slots of this turn: the status line is final and the window is no longer kept
    // above, so the activation that follows is not undone by them.
    QTimer::singleShot(0, this, [this] {
        m_settleQueued = false;
        settle();
    });
}

void HostRoadOutcome::settle() {
    if (!m_ran || m_model.isBusy()) return;
    const bool explains = m_failed || !m_wrote;
    m_ran = m_failed = m_wrote = false;
    if (!explains) return;
    const int64_t own = m_apps.ownPid();
    if (m_apps.frontmostPid() == own) return;
    m_apps.activate(own);
}

}  // namespace qm
