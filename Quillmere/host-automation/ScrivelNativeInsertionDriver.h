#pragma once
// The insertion transaction's host work over the one ScrivelAutomation.
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/ScrivelInsertionDriver.h"
#include "host-automation/ScrivelInsertionTransaction.h"
#include <optional>

namespace qm {

// The host and the editable insertion point read at capture.
struct ScrivelCapturedInsertion {
    ScrivelAutomation::Target target;
    ScrivelAutomation::InsertionContext context;
};

class ScrivelNativeInsertionDriver : public ScrivelInsertionDriver<ScrivelCapturedInsertion> {
public:
    explicit ScrivelNativeInsertionDriver(ScrivelAutomation& automation) : m_automation(automation) {}

    Task<void> beginOperation() override;
    void endOperation() override;
    // The preamble, the window anchor before activation, the editable insertion point (no
    // fallback to a paste button), the same window after activation, and validation.
    Task<ScrivelInsertionCapture<ScrivelCapturedInsertion>> capture() override;
    Task<void> activate(const ScrivelCapturedInsertion& captured) override;
    // unavailableContext when the captured point is not editable or has no document.
    Task<void> validate(const ScrivelCapturedInsertion& captured) override;
    ScrivelInstalledClipboard install(const std::vector<StoredPasteboardItem>& items) override;
    void paste(const ScrivelCapturedInsertion& captured) override;
    Task<void> settleAfterPaste() override;

private:
    ScrivelAutomation& m_automation;
    std::optional<ScrivelAutomation::Operation> m_operation;
};

using ScrivelNativeInsertionTransaction = ScrivelInsertionTransaction<ScrivelNativeInsertionDriver>;

// The program's one transaction: 24 tokens, 4,000,000 units, the hold through the host's sleeper.
struct ScrivelInsertions {
    explicit ScrivelInsertions(ScrivelAutomation& automation)
        : driver(automation), transaction(driver, automation.sleeper()) {}
    ScrivelNativeInsertionDriver driver;
    ScrivelNativeInsertionTransaction transaction;
};

}  // namespace qm
