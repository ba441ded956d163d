/*
 * Takes a citation from payload to document in two steps: preparing formats the payload, has the
 * insertion adapter capture a preview and issues a ticket, and committing spends that ticket on
 * one write. The steps share one State, whose preparing and committing flags stay set while a
 * coroutine is suspended and so keep a second operation out. A new preparation ends the earlier
 * ticket, and cancelling either frees a waiting ticket or signals the running write. Copying needs
 * no ticket and reuses the last reviewed mapping when the payload still matches it.
 */
#include "doctrine/ScrivelDoctrineCitationHost.h"

#include "doctrine/DoctrineCitationError.h"
#include "host-automation/AutomationError.h"
#include "host-automation/ClipboardWriteSafety.h"
#include "host-automation/ScrivelTokenCheckedApply.h"

namespace qm {

using doctrine::CitationCommitResult;
using doctrine::CitationCopyResult;
using doctrine::CitationHostFailure;
using doctrine::CitationHostTicket;
using doctrine::CitationPayload;
using doctrine::CitationPreparationResult;
using Code = doctrine::CitationHostFailure::Code;

// Each coroutine copies the shared pointer to this before its first suspension, so the state
// outlives a host destroyed while a preview or a write is pending.
struct ScrivelDoctrineCitationHost::State {
    // Ties the id the caller holds to the adapter's preview and to the mapping it was made from,
    // so commit() can check that they still belong together.
    struct Ticket {
        CitationHostTicket id;
        QUuid previewID;
        DoctrineCitationCoreMapping mapping;
    };

    State(std::shared_ptr<DoctrineCitationHost> host, std::function<bool()> busy, Formatter f, CopyWriter c)
        : insertion(std::move(host)), formatter(std::move(f)), copyWriter(std::move(c)), isAppBusy(std::move(busy)) {}

    DoctrineCitationInsertionAdapter insertion;
    Formatter formatter;
    CopyWriter copyWriter;
    std::function<bool()> isAppBusy;
    // Mapping of the latest preparation. It outlives the ticket, so a copy after a commit or a
    // cancel can still reuse it.
    std::optional<DoctrineCitationCoreMapping> reviewed;
    std::optional<Ticket> ticket;
    bool preparing = false;
    bool committing = false;  // a write task is under way
    // The ticket being written. commit() empties ticket before it writes, so this is how cancel()
    // recognises a running write.
    std::optional<CitationHostTicket> committingTicket;
    // Meaningful only while committingTicket is set; afterwards the last write's token stays here
    // until the next write replaces it.
    CancellationToken writeCancellation;

    // Without a callback the application counts as not busy.
    bool appBusy() const { return isAppBusy && isAppBusy(); }
    void discardPreview(const QUuid& id) { insertion.discardPreview(id); }
};

namespace {

CitationHostFailure citationHostFailure(Code code, QString message) { return CitationHostFailure{code, std::move(message)}; }

// The failure a thrown error becomes: its own, a cancellation, or the given code with its text.
CitationHostFailure citationHostDerived(std::exception_ptr error, Code otherwise) {
    // Rethrown so that the handlers can sort it by type. A failure that already carries a code
    // keeps it, and otherwise is used only for errors of no known kind.
    try {
        std::rethrow_exception(error);
    } catch (const CitationHostFailure& failure) {
        return failure;
    } catch (const OperationCancelled&) {
        return citationHostFailure(Code::cancelled, ScrivelDoctrineCitationHost::cancelledMessage());
    } catch (...) {
        return citationHostFailure(otherwise, doctrineCitationErrorMessage(std::current_exception()));
    }
}

// What the formatter throws passes through; both callers run this inside a try and turn it into a
// failure result.
DoctrineCitationCoreMapping citationHostMapping(const ScrivelDoctrineCitationHost::Formatter& formatter,
                                                const CitationPayload& payload) {
    const AttributedText text = formatter(payload);
    return DoctrineCitationCoreMapping(payload, text, std::nullopt, false);
}

// Computes the fingerprint anew and compares it with the stored one. A payload that cannot be
// encoded counts as changed, so commit() answers payloadChanged instead of throwing.
bool citationHostFingerprintHolds(const DoctrineCitationCoreMapping& mapping, const CitationPayload& payload) {
    try {
        return payload.fingerprint() == mapping.payloadFingerprint;
    } catch (const doctrine::CitationPayloadEncodingError&) {
        return false;
    }
}

}  // namespace

ScrivelDoctrineCitationHost::ScrivelDoctrineCitationHost(std::shared_ptr<DoctrineCitationHost> documentHost,
                                                         std::function<bool()> isAppBusy, Formatter formatter,
                                                         CopyWriter copyWriter)
    : m_state(std::make_shared<State>(std::move(documentHost), std::move(isAppBusy), std::move(formatter),
                                      std::move(copyWriter))) {}

ScrivelDoctrineCitationHost::~ScrivelDoctrineCitationHost() = default;

const DoctrineCitationInsertionAdapter& ScrivelDoctrineCitationHost::insertion() const { return m_state->insertion; }
// False as soon as a commit takes the ticket, so also while its write is still running.
bool ScrivelDoctrineCitationHost::holdsTicket() const { return m_state->ticket.has_value(); }
bool ScrivelDoctrineCitationHost::hasReviewedMapping() const { return m_state->reviewed.has_value(); }

Task<CitationPreparationResult> ScrivelDoctrineCitationHost::prepare(CitationPayload payload, CancellationToken caller) {
    auto state = m_state;
    // Checked before anything is reset, so a refused preparation leaves the earlier ticket usable.
    if (state->preparing || state->committing || state->appBusy())
        co_return CitationPreparationResult::failed(citationHostFailure(Code::busy, busyMessage()));
    state->preparing = true;
    // From here the earlier ticket is dead even if this preparation fails; committing it answers
    // staleTicketMessage().
    state->ticket.reset();
    state->reviewed.reset();

    std::exception_ptr failure;
    try {
        // If the formatter throws, reviewed stays empty and a later copy() formats afresh.
        state->reviewed.emplace(citationHostMapping(state->formatter, payload));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Not reaching the adapter would leave the earlier preview's captured document held.
        if (const auto& held = state->insertion.preview()) state->discardPreview(held->id);
        state->preparing = false;
        co_return CitationPreparationResult::failed(citationHostDerived(failure, Code::unknown));
    }
    std::optional<DoctrineCitationPreview> preview;
    try {
        auto previewing = state->insertion.preparePreview(state->reviewed->insertionPayload, caller);
        preview = co_await std::move(previewing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared on success and failure alike; left set, it would make every later prepare, commit
    // and copy answer busy.
    state->preparing = false;
    if (failure) co_return CitationPreparationResult::failed(citationHostDerived(failure, Code::unknown));

    // Still the mapping set above: the preparing flag kept other preparations out during the
    // await, and cancel() does not touch reviewed.
    const DoctrineCitationCoreMapping mapping = *state->reviewed;
    const CitationHostTicket ticket = CitationHostTicket::issue();
    state->ticket = State::Ticket{ticket, preview->id, mapping};
    const DoctrineCitationHostContext& context = preview->context;
    // A range of length 0 is a caret, so the target has no replaced text; a length of 5 makes it a
    // selection replacement that carries the selection summary.
    const bool replaces = context.replacementRange.length != 0;
    doctrine::CitationTargetDescription target{
        replaces ? doctrine::CitationTargetKind::selectionReplacement : doctrine::CitationTargetKind::caretInsertion,
        context.documentSummary, context.selectionSummary,
        replaces ? std::optional<QString>(context.selectionSummary) : std::nullopt};
    co_return CitationPreparationResult::prepared(
        doctrine::PreparedCitation(ticket, std::move(target), mapping.canonicalPayload));
}

Task<CitationCommitResult> ScrivelDoctrineCitationHost::commit(CitationHostTicket given, CancellationToken caller) {
    auto state = m_state;
    // Comes before the ticket is looked at, so a commit refused here does not use it up.
    if (state->preparing || state->committing)
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::busy, busyMessage()));
    // Also the answer when the ticket was cancelled, already committed or replaced by a newer
    // preparation.
    if (!state->ticket || !(state->ticket->id == given))
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::contextChanged, staleTicketMessage()));
    // Taken: a ticket is committed at most once, whatever follows.
    const State::Ticket ticket = *state->ticket;
    state->ticket.reset();
    // Unlike the first busy check, this refusal costs the ticket: the preview is discarded and the
    // citation has to be prepared again.
    if (state->appBusy()) {
        state->discardPreview(ticket.previewID);
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::busy, busyMessage()));
    }
    // Last point at which a cancellation stops the write from starting; later ones are judged by
    // the write's result.
    if (caller.isCancelled()) {
        state->discardPreview(ticket.previewID);
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::cancelled, cancelledMessage()));
    }
    // The stored payload must still give its fingerprint, the adapter must still hold this
    // ticket's preview, and the preview's plain text must equal the rendered text. A preview text
    // of "A " against a rendered "A" is refused as payloadChanged.
    const auto& preview = state->insertion.preview();
    const bool unchanged = citationHostFingerprintHolds(ticket.mapping, ticket.mapping.canonicalPayload) && preview &&
                           preview->id == ticket.previewID &&
                           preview->payload.plainText == ticket.mapping.canonicalPayload.renderedText();
    if (!unchanged) {
        state->discardPreview(ticket.previewID);
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::payloadChanged, changedMessage()));
    }

    // The write's own cancellation: cancel() of this ticket reaches it, and so does the caller's
    // (the caller's token is the write's token).
    state->committing = true;
    // Set before the write is awaited, because cancel() can run while this coroutine is suspended.
    state->committingTicket = given;
    state->writeCancellation = caller;
    auto writing = state->insertion.commit(ticket.previewID, caller);
    const ScrivelWriteResult result = co_await std::move(writing);
    state->committing = false;
    state->committingTicket.reset();
    // Done whatever the write answered, so no preview stays held after a commit.
    state->discardPreview(ticket.previewID);
    // A paste that was sent is reported as such even if the caller cancelled meanwhile; calling it
    // cancelled would invite inserting the citation twice.
    switch (result.state) {
    case ScrivelWriteState::confirmed: co_return CitationCommitResult::confirmed();
    case ScrivelWriteState::sentUnconfirmed: co_return CitationCommitResult::sentUnconfirmed(result.message);
    case ScrivelWriteState::failed: break;
    }
    // Only a failed write gets here, and a cancelled token takes precedence over the adapter's own
    // message.
    if (caller.isCancelled())
        co_return CitationCommitResult::failedWith(citationHostFailure(Code::cancelled, cancelledMessage()));
    co_return CitationCommitResult::failedWith(citationHostFailure(Code::unknown, result.message));
}

// A waiting ticket is freed at once. A running write is only signalled, and commit() then discards
// the preview and gives the answer. Any other ticket has no effect.
Task<void> ScrivelDoctrineCitationHost::cancel(CitationHostTicket given) {
    auto state = m_state;
    if (state->ticket && state->ticket->id == given) {
        const QUuid previewID = state->ticket->previewID;
        state->ticket.reset();
        state->discardPreview(previewID);
    }
    if (state->committingTicket && *state->committingTicket == given) state->writeCancellation.cancel();
    co_return;
}

// Leaves a waiting ticket and its preview as they are, so the citation can still be committed
// after a copy.
Task<CitationCopyResult> ScrivelDoctrineCitationHost::copy(CitationPayload payload) {
    auto state = m_state;
    if (state->preparing || state->committing || state->appBusy())
        co_return CitationCopyResult::failedWith(citationHostFailure(Code::busy, busyMessage()));
    std::optional<AttributedText> text;
    std::exception_ptr failure;
    try {
        std::optional<DoctrineCitationCoreMapping> mapping;
        // Equality alone is not enough; the fingerprint must hold too. Otherwise the payload is
        // formatted again for this copy, and reviewed stays unchanged.
        if (state->reviewed && state->reviewed->canonicalPayload == payload &&
            citationHostFingerprintHolds(*state->reviewed, payload))
            mapping = state->reviewed;
        else
            mapping.emplace(citationHostMapping(state->formatter, payload));
        text = mapping->insertionPayload.attributedText();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return CitationCopyResult::failedWith(citationHostDerived(failure, Code::copyFailed));
    // Asked again because the application may have become busy during formatting; this is the last
    // check before the clipboard is written.
    if (state->appBusy()) co_return CitationCopyResult::failedWith(citationHostFailure(Code::busy, busyMessage()));
    try {
        state->copyWriter(*text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_return CitationCopyResult::failedWith(citationHostDerived(failure, Code::copyFailed));
    co_return CitationCopyResult::confirmed();
}

AttributedText ScrivelDoctrineCitationHost::plainFormatter(const CitationPayload& payload) {
    return AttributedText(payload.renderedText());
}

ScrivelDoctrineCitationHost::CopyWriter ScrivelDoctrineCitationHost::pasteboardCopyWriter(Pasteboard& pasteboard) {
    // Holds the pasteboard by reference, so the pasteboard must outlive the returned function and
    // every host that keeps it.
    return [&pasteboard](const AttributedText& text) {
        const auto items = ClipboardWriteSafety::preparedItems(tokenCheckedPayload(text, std::nullopt, false));
        // Without prepared items the installation is not tried. The thrown failure keeps its code
        // and text on its way through copy().
        if (!items || !ClipboardWriteSafety::installPrepared(items, pasteboard).isWritten())
            throw CitationHostFailure{Code::copyFailed, copyFailedMessage()};
    };
}

}  // namespace qm
