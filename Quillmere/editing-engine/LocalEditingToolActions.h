#pragma once
// Runs one local tool end to end: the insertion text, or the captured selection's report or
// transform, written back through the host and told in the status bar. One run at a time
// (the model's busy flag); every end clears it and forgets the capture's receipt.
#include "editing-engine/LocalEditingHost.h"
#include "editing-engine/LocalEditingModel.h"
#include "editing-engine/LocalEditingToolRunner.h"
#include <functional>
#include <memory>

namespace qm {

class Clock;

struct LocalEditingServices {
    // Absent: every run that needs the host says it cannot be reached.
    std::shared_ptr<LocalEditingHost> host;
    // Records the tool as used when the write was confirmed; returns whether it recorded.
    std::function<bool(LocalEditingTool, const ScrivelWriteResult&)> markUsedWhen;
    // Puts a tool id ("local:" + raw value) at the front of the recent tools.
    std::function<bool(const QString& toolID)> markToolUsed;
    // The time for the insertion tools and the age tool (the system clock when absent).
    const Clock* clock = nullptr;
};

class LocalEditingToolActions : public LocalEditingToolRunner {
public:
    LocalEditingToolActions(LocalEditingModel& model, LocalEditingServices services);
    ~LocalEditingToolActions() override;

    QCoro::Task<> runLocalEditingTool(LocalEditingTool tool) override;

    // Status texts of the run.
    static QString capturingStatus();
    static QString noChangeStatus();
    static QString cancelledStatus();
    static QString hostUnavailableStatus();

private:
    QDateTime now() const;

    LocalEditingModel& m_model;
    LocalEditingServices m_services;
    std::unique_ptr<Clock> m_systemClock;
};

}  // namespace qm
