#pragma once
// The host operations the local tool runner awaits. The application binds them to the host
// automation; a failure leaves as LocalEditingHostError carrying the user's Korean message.
#include "foundation/Async.h"
#include "host-automation/CaptureResult.h"
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelWriteResult.h"
#include "host-automation/StoredPasteboardItem.h"
#include <QByteArray>
#include <QString>
#include <QUuid>
#include <exception>
#include <optional>
#include <vector>

namespace qm {

class LocalEditingHostError : public std::exception {
public:
    explicit LocalEditingHostError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

class LocalEditingHost {
public:
    virtual ~LocalEditingHost() = default;

    // The host's selection, with the host's rich copy of it where there is one; throws.
    virtual Task<CaptureResult> captureSelection() = 0;
    // Plain text at the host's cursor (no pasteboard items); throws.
    virtual Task<ScrivelWriteResult> applyText(QString text) = 0;
    // Over a reviewed canvas selection; never throws, a refusal is a failed result.
    virtual Task<ScrivelWriteResult> applyToReviewedCurrentSelection(QUuid token, QString expected, QString replacement,
                                                                     std::vector<StoredPasteboardItem> pasteboardItems,
                                                                     bool isLocalEditing) = 0;
    // Over captured text of a tracked document; throws before anything is pasted.
    virtual Task<ScrivelWriteResult> replaceTrackedText(QString expected, std::optional<DocumentTextRange> preferredRange,
                                                        QString replacementText,
                                                        std::vector<StoredPasteboardItem> pasteboardItems,
                                                        std::optional<QUuid> expectedDocumentToken) = 0;
    // The revised text as pasteboard items (rich and plain forms), each character in the
    // attributes of the captured character it stands for (none when the capture carried no
    // rich form); throws.
    virtual std::vector<StoredPasteboardItem> encodedItems(const QString& text, const CaptureResult& capture) = 0;
    // Forgets the receipt of a reviewed selection once its capture is done with.
    virtual void removeCurrentSelectionReceipt(const QUuid& token) = 0;
};

}  // namespace qm
