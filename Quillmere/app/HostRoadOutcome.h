#pragma once
// A road into the host brings the host's window to the front, and it stays there afterwards,
// covering ours. When the road wrote into the document that is what the user wants to see;
// when it did not (a refusal, a failure, nothing to change, a report or a result to review)
// the status line explains why, so our window comes forward over the host as the road ends.
// The request goes to the window manager as a pager's (RunningApps::activate), which openbox,
// xfwm4 and mutter honour; an application's own request is subject to their focus-stealing
// prevention.
#include "host-automation/ScrivelAutomation.h"
#include "platform/RunningApps.h"
#include <QObject>

namespace qm {

class AppModel;

class HostRoadOutcome : public QObject {
public:
    // Listens to the model's busy flag and to the automation's operations (it takes the
    // automation's one end handler); all three outlive it.
    HostRoadOutcome(AppModel& model, ScrivelAutomation& automation, RunningApps& apps, QObject* parent = nullptr);
    ~HostRoadOutcome() override;

private:
    void operationEnded(const ScrivelAutomation::OperationEnd& end);
    void scheduleSettle();
    void settle();

    AppModel& m_model;
    ScrivelAutomation& m_automation;
    RunningApps& m_apps;
    // Over the operations since the road began.
    bool m_ran = false;
    bool m_failed = false;
    bool m_wrote = false;
    bool m_settleQueued = false;
};

}  // namespace qm
