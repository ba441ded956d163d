#pragma once
// Carries one doctrine citation into a document held by another program: asks the host where
// it would land, keeps the accepted answer as a preview, commits it once on command, or copies
// it. Main thread only, no locks: each await is followed by a check of the counters, so an
// answer that arrives after the user moved on is dropped and its ticket handed back. A ticket
// once committed is never committed again and never cancelled.
#include "doctrine-core/CitationHostAdapter.h"
#include "foundation/Async.h"
#include "foundation/Published.h"

#include <QObject>
#include <memory>
#include <optional>
#include <unordered_set>

namespace doctrine {

enum class DoctrineCitationPhase { idle,
                                   preparing,
                                   preview,
                                   committing,
                                   finished };

using OptionalPreparedCitation = std::optional<PreparedCitation>;
using OptionalCitationPayload = std::optional<CitationPayload>;
using OptionalCitationText = std::optional<QString>;

class DoctrineCitationFlow : public QObject {
    Q_OBJECT
    QM_PUBLISHED(DoctrineCitationPhase, phase, setPhase)
    QM_PUBLISHED(OptionalPreparedCitation, preview, setPreview)
    QM_PUBLISHED(OptionalCitationPayload, payload, setPayload)
    QM_PUBLISHED(OptionalCitationText, message, setMessage)
    // Written by the status strip's acknowledgement as well as by the flow.
    QM_PUBLISHED(bool, needsDocumentInspection, setNeedsDocumentInspection)
    // Written by the root view's sheet presentation as well as by the flow.
    QM_PUBLISHED(bool, isPresented, setIsPresented)

public:
    using Phase = DoctrineCitationPhase;

    static const QString mismatchMessage;
    static const QString confirmedMessage;
    static const QString unconfirmedMessage;
    static const QString applyFailedPrefix;
    static const QString copiedMessage;

    explicit DoctrineCitationFlow(std::shared_ptr<CitationHostAdapter> host, QObject* parent = nullptr);

    // The token is the calling task's cancellation, checked with the counters after each await.
    qm::Task<void> prepare(CitationPayload payload, qm::CancellationToken cancellation = {});
    qm::Task<void> apply();
    qm::Task<void> copy(CitationPayload payload, qm::CancellationToken cancellation = {});
    void dismiss();
    void acknowledgeDocumentInspection() { setNeedsDocumentInspection(false); }

    CitationHostAdapter& host() const { return *m_host; }
    int64_t generation() const { return m_generation; }

Q_SIGNALS:
    // Any published property changed.
    void changed();

private:
    std::shared_ptr<CitationHostAdapter> m_host;
    int64_t m_generation = 0;
    int64_t m_copyGeneration = 0;
    std::unordered_set<CitationHostTicket> m_consumed;
};

}  // namespace doctrine
