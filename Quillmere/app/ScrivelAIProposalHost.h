#pragma once
// The AI road's host operations over the desktop's host automation: the selection captured
// with its formatting, the checked write-backs and the reviewed-selection receipts. Every
// failure leaves as LocalEditingHostError with the user's message, a cancellation included.
#include "ai-proposals/AIProposalHost.h"
#include "host-automation/ScrivelAutomation.h"
#include <memory>

namespace qm {

class ScrivelAIProposalHost : public AIProposalHost {
public:
    explicit ScrivelAIProposalHost(std::shared_ptr<ScrivelAutomation> automation) : m_automation(std::move(automation)) {}

    Task<CaptureResult> captureFormattedSelection() override;
    Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> preferredRange,
                                                QString replacementText, std::vector<StoredPasteboardItem> pasteboardItems,
                                                std::optional<QUuid> expectedDocumentToken) override;
    Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                             std::vector<StoredPasteboardItem> pasteboardItems,
                                                             bool isLocalEditing) override;
    Task<ScrivelWriteResult> replaceImmediatelyPrecedingProposal(QString expected, QString replacement,
                                                                 std::vector<StoredPasteboardItem> pasteboardItems) override;
    bool hasCurrentSelectionReview(const QUuid& token) const override;
    void removeCurrentSelectionReceipt(const QUuid& token) override;

private:
    std::shared_ptr<ScrivelAutomation> m_automation;
};

}  // namespace qm
