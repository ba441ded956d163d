/*
 * Takes one citation at a time to the host and back: prepare() obtains a ticket and a preview,
 * apply() commits the previewed ticket, copy() asks the host for a copy instead, and dismiss()
 * closes the citation. They share the phase, the set of consumed tickets and m_generation, which
 * prepare(), apply() and dismiss() raise so that an older await can tell it was overtaken. apply()
 * does nothing until prepare() has reached the preview phase. A running commit, or an unconfirmed
 * one not yet acknowledged, makes prepare() and copy() return at once.
 */
#include "doctrine-ui/DoctrineCitationFlow.h"

#include <QPointer>

namespace doctrine {

const QString DoctrineCitationFlow::mismatchMessage =
    QStringLiteral("미리보기 내용이 바뀌어 준비를 취소했습니다. 원문을 다시 선택하세요.");
const QString DoctrineCitationFlow::confirmedMessage = QStringLiteral("문서에 인용을 적용했습니다.");
const QString DoctrineCitationFlow::unconfirmedMessage = QStringLiteral(
    "문서로 요청을 보냈지만 적용 여부를 확인하지 못했습니다. 중복 적용을 피하려면 문서를 먼저 확인하세요.");
const QString DoctrineCitationFlow::applyFailedPrefix = QStringLiteral("인용을 적용하지 못했습니다. ");
const QString DoctrineCitationFlow::copiedMessage = QStringLiteral("출처를 포함한 인용을 복사했습니다.");

namespace {

// Handed back without waiting: the host is shared and outlives the flow's callers.
qm::Task<void> citationFlowCancelDetached(std::shared_ptr<CitationHostAdapter> host, CitationHostTicket ticket) {
    auto cancelling = host->cancel(std::move(ticket));
    co_await std::move(cancelling);
}

// All four checks: the payload asked for, its fingerprint, its text, and a fresh ticket.
bool citationFlowAccepts(const PreparedCitation& p, const CitationPayload& requested,
                         const std::unordered_set<CitationHostTicket>& consumed) {
    if (!(p.payload == requested)) return false;
    // fingerprint() can throw when the payload cannot be encoded; a match that cannot be shown
    // counts as a refusal.
    try {
        if (!(p.payloadFingerprint == requested.fingerprint())) return false;
    } catch (const CitationPayloadEncodingError&) {
        return false;
    }
    if (p.exactPreviewText() != requested.renderedText()) return false;
    return !consumed.contains(p.ticket);
}

}  // namespace

DoctrineCitationFlow::DoctrineCitationFlow(std::shared_ptr<CitationHostAdapter> host, QObject* parent)
    : QObject(parent), m_host(std::move(host)) {
    m_phase = Phase::idle;
    for (auto signal : {&DoctrineCitationFlow::phaseChanged, &DoctrineCitationFlow::previewChanged,
                        &DoctrineCitationFlow::payloadChanged, &DoctrineCitationFlow::messageChanged,
                        &DoctrineCitationFlow::needsDocumentInspectionChanged,
                        &DoctrineCitationFlow::isPresentedChanged})
        connect(this, signal, this, &DoctrineCitationFlow::changed);
}

qm::Task<void> DoctrineCitationFlow::prepare(CitationPayload payload, qm::CancellationToken cancellation) {
    if (phase() == Phase::committing || needsDocumentInspection()) co_return;
    QPointer<DoctrineCitationFlow> alive(this);
    // The local copy keeps the host usable for cancelling a ticket even if the flow is destroyed
    // during an await.
    auto host = m_host;
    // On a fresh flow a first call takes 1 and a second takes 2; when the first answer arrives, 2
    // != 1 sends it to the overtaken branch.
    const int64_t generation = ++m_generation;

    const OptionalPreparedCitation old = preview();
    setPreview(std::nullopt);
    setPayload(payload);
    setIsPresented(true);
    setPhase(Phase::preparing);
    setMessage(std::nullopt);

    // After a commit the preview still holds its ticket, which is then in m_consumed and must not
    // be cancelled.
    if (old && !m_consumed.contains(old->ticket)) {
        auto cancelling = host->cancel(old->ticket);
        co_await std::move(cancelling);
        if (!alive) co_return;
    }
    if (m_generation != generation || cancellation.isCancelled()) co_return;

    auto preparing = host->prepare(payload);
    const CitationPreparationResult answer = co_await std::move(preparing);
    const PreparedCitation* prepared = answer.preparedCitation();
    if (!alive || m_generation != generation || cancellation.isCancelled()) {
        // Overtaken: hand the ticket back, unless it was committed meanwhile.
        if (prepared && (!alive || !m_consumed.contains(prepared->ticket))) {
            auto cancelling = host->cancel(prepared->ticket);
            co_await std::move(cancelling);
        }
        co_return;
    }
    if (const CitationHostFailure* failure = answer.failure()) {
        setPhase(Phase::idle);
        setMessage(failure->message);
        co_return;
    }
    // Relies on the answer carrying a prepared citation whenever it carries no failure.
    if (citationFlowAccepts(*prepared, payload, m_consumed)) {
        setPreview(*prepared);
        setPhase(Phase::preview);
        setIsPresented(true);
        co_return;
    }
    // A consumed ticket may be committing right now: a cancel would abort that write.
    if (!m_consumed.contains(prepared->ticket)) {
        auto cancelling = host->cancel(prepared->ticket);
        co_await std::move(cancelling);
        if (!alive) co_return;
    }
    // A newer prepare() or a dismiss() during the cancel owns the phase and message by now.
    if (m_generation == generation) {
        setPhase(Phase::idle);
        setMessage(mismatchMessage);
    }
}

qm::Task<void> DoctrineCitationFlow::apply() {
    if (phase() != Phase::preview || !preview() || needsDocumentInspection()) co_return;
    const CitationHostTicket ticket = preview()->ticket;
    // Before the first suspension: a second apply() finds the ticket taken.
    if (!m_consumed.insert(ticket).second) co_return;
    QPointer<DoctrineCitationFlow> alive(this);
    auto host = m_host;
    // Makes a copy() that is still waiting drop its message, so it cannot overwrite the outcome of
    // this commit.
    ++m_generation;
    setPhase(Phase::committing);

    auto committing = host->commit(ticket);
    const CitationCommitResult result = co_await std::move(committing);
    if (!alive) co_return;
    setPhase(Phase::finished);
    switch (result.kind) {
    case CitationCommitResult::Kind::confirmed: setMessage(confirmedMessage); break;
    case CitationCommitResult::Kind::sentUnconfirmed:
        // Blocks prepare(), apply() and copy() until the user acknowledges having looked at the
        // document, since a repeat could insert the citation twice.
        setNeedsDocumentInspection(true);
        setMessage(unconfirmedMessage + QLatin1Char('\n') + result.message);
        break;
    // The ticket stays consumed after a failure too; another attempt has to go through prepare()
    // for a new one.
    case CitationCommitResult::Kind::failed: setMessage(applyFailedPrefix + result.failure.message); break;
    }
}

qm::Task<void> DoctrineCitationFlow::copy(CitationPayload payload, qm::CancellationToken cancellation) {
    if (phase() == Phase::committing || needsDocumentInspection()) co_return;
    QPointer<DoctrineCitationFlow> alive(this);
    auto host = m_host;
    // Counted apart from m_generation, so a copy does not overtake a running prepare(), while a
    // later copy still silences an earlier one.
    const int64_t copyGeneration = ++m_copyGeneration;
    const int64_t generation = m_generation;

    auto copying = host->copy(std::move(payload));
    const CitationCopyResult result = co_await std::move(copying);
    if (!alive) co_return;
    if (m_copyGeneration != copyGeneration || m_generation != generation || cancellation.isCancelled()) co_return;
    setMessage(result.isConfirmed() ? copiedMessage : result.failure->message);
}

void DoctrineCitationFlow::dismiss() {
    ++m_generation;
    // A running commit is not withdrawn: preview, payload and sheet stay, and apply() still
    // reports its result because it does not compare generations.
    if (phase() == Phase::committing) return;
    const OptionalPreparedCitation old = preview();
    setPreview(std::nullopt);
    setPayload(std::nullopt);
    setIsPresented(false);
    setPhase(Phase::idle);
    if (old && !m_consumed.contains(old->ticket)) citationFlowCancelDetached(m_host, old->ticket);
}

}  // namespace doctrine
