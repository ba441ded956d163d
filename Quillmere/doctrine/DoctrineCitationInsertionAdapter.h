#pragma once
// Holds at most one citation preview with the insertion point captured for it, and writes it
// at most once, after the document host confirms the point is still the one the user saw.
// Main thread only; the preparing and committing phases keep overlapping calls out.
#include "doctrine/DoctrineCitationHost.h"

#include <memory>
#include <optional>

namespace qm {

class DoctrineCitationInsertionAdapter {
public:
    enum class Phase { idle,
                       preparing,
                       ready,
                       committing,
                       consumed };

    // The text a cancelled write reports.
    static QString cancelledMessage() { return QStringLiteral("인용 작업을 취소했습니다."); }

    explicit DoctrineCitationInsertionAdapter(std::shared_ptr<DoctrineCitationHost> host);
    ~DoctrineCitationInsertionAdapter();

    // Throws operationInProgress, unavailableContext, OperationCancelled or the host's error.
    Task<DoctrineCitationPreview> preparePreview(DoctrineCitationPayload payload, CancellationToken task = {});
    // Never throws.
    Task<ScrivelWriteResult> commit(QUuid previewID, CancellationToken task = {});
    void discardPreview(QUuid id);

    Phase phase() const { return m_state->phase; }
    const std::optional<DoctrineCitationPreview>& preview() const { return m_state->preview; }
    const std::optional<DoctrineCitationPayload>& reviewedPayload() const { return m_state->reviewedPayload; }
    const std::optional<ScrivelWriteResult>& lastResult() const { return m_state->lastResult; }

private:
    // Shared with running operations, so one that outlives the adapter touches nothing freed.
    struct State {
        Phase phase = Phase::idle;
        std::optional<DoctrineCitationPreview> preview;
        std::optional<DoctrineCitationPayload> reviewedPayload;
        std::optional<ScrivelWriteResult> lastResult;
    };
    std::shared_ptr<DoctrineCitationHost> m_host;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace qm
