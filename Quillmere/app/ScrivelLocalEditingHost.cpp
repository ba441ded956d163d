#include "app/ScrivelLocalEditingHost.h"

#include "ai-proposals/AIProposalFormatter.h"
#include "ai-proposals/AIStyleKeepingReplacement.h"
#include "host-automation/ScrivelPlainTextInsertion.h"
#include "host-automation/ScrivelReviewedSelectionReplacement.h"
#include "host-automation/ScrivelSelectionCapture.h"
#include "host-automation/ScrivelTrackedReplacement.h"
#include "host-automation/richtext/OdfClipboardDocument.h"
#include "host-automation/richtext/RichPasteboardPayload.h"

namespace qm {

QString ScrivelLocalEditingHost::messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RichPasteboardPayload::EncodeError& e) {
        return e.message();
    } catch (const LocalEditingHostError& e) {
        return e.message();
    } catch (...) {
    }
    return insertionFailureMessage(error);
}

// The host's copy of the selection gives each character its attributes; a capture without a
// rich form that reads back as the captured text gives plain text, which the host draws in
// the attributes at the selection. A copy in the host's own document keeps its tables and
// lists whatever the tool does, since every character keeps its place there.
AttributedText ScrivelLocalEditingHost::styleKeptRevision(const QString& revised, const CaptureResult& capture) {
    if (capture.pasteboardItems && !capture.pasteboardItems->empty()) {
        try {
            const AttributedText original =
                RichPasteboardPayload::of(*capture.pasteboardItems).decodedSelection(capture.text).attributedText;
            if (OdfClipboardDocument::hasPlaces(original) || !AIProposalFormatter::containsProtectedStructure(original))
                return AIProposalFormatter::styledReplacement(revised, {0, original.length()}, original);
        } catch (const RichPasteboardPayload::DecodeError&) {
        }
    }
    return AttributedText(revised);
}

// Handlers hold no co_await: the error is kept and turned into the message after them.
// A host whose copy cannot be taken is read as plain text, as before formatting was kept.
Task<CaptureResult> ScrivelLocalEditingHost::captureSelection() {
    std::exception_ptr error;
    bool plain = false;
    try {
        co_return co_await captureSelectionImplementation(*m_automation, true, false, true);
    } catch (const AutomationFailure& failure) {
        plain = failure.error() == AutomationError::copyFailed;
        error = std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    if (plain) {
        error = nullptr;
        try {
            co_return co_await captureSelectionImplementation(*m_automation, false, false, true);
        } catch (...) {
            error = std::current_exception();
        }
    }
    throw LocalEditingHostError(messageOf(error));
}

Task<ScrivelWriteResult> ScrivelLocalEditingHost::applyText(QString text) {
    std::exception_ptr error;
    try {
        co_return co_await applyThrowing(*m_automation, std::move(text), std::vector<StoredPasteboardItem>{});
    } catch (...) {
        error = std::current_exception();
    }
    throw LocalEditingHostError(messageOf(error));
}

Task<ScrivelWriteResult> ScrivelLocalEditingHost::applyToReviewedCurrentSelection(
    QUuid token, QString expected, QString replacement, std::vector<StoredPasteboardItem> pasteboardItems,
    bool isLocalEditing) {
    co_return co_await qm::applyToReviewedCurrentSelection(*m_automation, token, std::move(expected),
                                                           std::move(replacement), std::move(pasteboardItems),
                                                           isLocalEditing);
}

Task<ScrivelWriteResult> ScrivelLocalEditingHost::replaceTrackedText(QString expected,
                                                                     std::optional<DocumentTextRange> preferredRange,
                                                                     QString replacementText,
                                                                     std::vector<StoredPasteboardItem> pasteboardItems,
                                                                     std::optional<QUuid> expectedDocumentToken) {
    std::exception_ptr error;
    try {
        co_return co_await replaceTrackedTextThrowing(*m_automation, std::move(expected), preferredRange,
                                                      std::move(replacementText), std::move(pasteboardItems),
                                                      expectedDocumentToken);
    } catch (...) {
        error = std::current_exception();
    }
    throw LocalEditingHostError(messageOf(error));
}

std::vector<StoredPasteboardItem> ScrivelLocalEditingHost::encodedItems(const QString& text, const CaptureResult& capture) {
    // A selection reviewed by copying goes back as plain text, unless the copy is Writer's own
    // document, which keeps every paragraph and span of a selection over several paragraphs.
    bool hostDocument = false;
    for (const StoredPasteboardItem& item : capture.pasteboardItems.value_or(std::vector<StoredPasteboardItem>{}))
        for (const auto& [type, bytes] : item.dataByType) hostDocument = hostDocument || pasteboard_type::isOfficeDocument(type);
    if (capture.currentSelectionToken && !hostDocument)
        return {StoredPasteboardItem({{pasteboard_types::plainText, text.toUtf8()}})};
    try {
        // The copy's own types are the hints: the host's document among them is edited, not replaced.
        const auto hints = capture.pasteboardItems ? RichPasteboardPayload::of(*capture.pasteboardItems).items
                                                   : std::vector<PasteboardItemData>{};
        return RichPasteboardPayload::storedItems(
            RichPasteboardPayload::encodedItems(styleKeptRevision(text, capture), hints));
    } catch (...) {
        throw LocalEditingHostError(messageOf(std::current_exception()));
    }
}

void ScrivelLocalEditingHost::removeCurrentSelectionReceipt(const QUuid& token) {
    m_automation->currentSelectionReceipts.erase(token);
}

}  // namespace qm
