#pragma once
// The local tool runner's host operations over the desktop's host automation: the selection
// captured with its formatting, plain text at the cursor, and the checked write-backs. Every
// failure leaves as LocalEditingHostError with the user's message, a cancellation included.
#include "editing-engine/LocalEditingHost.h"
#include "host-automation/ScrivelAutomation.h"
#include "host-automation/richtext/AttributedText.h"
#include <memory>

namespace qm {

class ScrivelLocalEditingHost : public LocalEditingHost {
public:
    explicit ScrivelLocalEditingHost(std::shared_ptr<ScrivelAutomation> automation) : m_automation(std::move(automation)) {}

    Task<CaptureResult> captureSelection() override;
    Task<ScrivelWriteResult> applyText(QString text) override;
    Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                             std::vector<StoredPasteboardItem> pasteboardItems,
                                                             bool isLocalEditing) override;
    Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> preferredRange,
                                                QString replacementText, std::vector<StoredPasteboardItem> pasteboardItems,
                                                std::optional<QUuid> expectedDocumentToken) override;
    std::vector<StoredPasteboardItem> encodedItems(const QString& text, const CaptureResult& capture) override;
    void removeCurrentSelectionReceipt(const QUuid& token) override;

    // The user's message of whatever a host operation threw.
    static QString messageOf(std::exception_ptr error);
    // The revised text in the attributes of the captured characters it stands for.
    static AttributedText styleKeptRevision(const QString& revised, const CaptureResult& capture);

private:
    std::shared_ptr<ScrivelAutomation> m_automation;
};

}  // namespace qm
