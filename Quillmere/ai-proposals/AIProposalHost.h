#pragma once
// The host operations of the AI road. The application binds them to the host automation;
// a failure leaves as LocalEditingHostError carrying the user's Korean message.
#include "editing-engine/LocalEditingHost.h"

namespace qm {

class AIProposalHost {
public:
    virtual ~AIProposalHost() = default;

    // The host's selection with its rich pasteboard items, registered for review when it
    // cannot be tracked; throws.
    virtual Task<CaptureResult> captureFormattedSelection() = 0;
    // Over captured text of a tracked document; throws before anything is pasted.
    virtual Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> preferredRange,
                                                        QString replacementText,
                                                        std::vector<StoredPasteboardItem> pasteboardItems,
                                                        std::optional<QUuid> expectedDocumentToken) = 0;
    // Over a reviewed canvas selection; never throws, a refusal is a failed result.
    virtual Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                                     std::vector<StoredPasteboardItem> pasteboardItems,
                                                                     bool isLocalEditing) = 0;
    // Over the proposal just pasted onto a reviewed canvas selection (it must stand before the
    // caret as expected); never throws, a refusal is a failed result.
    virtual Task<ScrivelWriteResult> replaceImmediatelyPrecedingProposal(QString expected, QString replacement,
                                                                         std::vector<StoredPasteboardItem> pasteboardItems) = 0;
    virtual bool hasCurrentSelectionReview(const QUuid& token) const = 0;
    virtual void removeCurrentSelectionReceipt(const QUuid& token) = 0;
};

}  // namespace qm
