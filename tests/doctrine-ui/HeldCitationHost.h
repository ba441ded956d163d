/*
 * Plays the citation host for the tests, with the test deciding when and how each call is
 * answered. Prepare, commit and copy each log the call, append a held answer to their own list,
 * wait on its gate if the matching hold flag is set, and then return that answer or a default.
 * Since the log and list entries are made before the wait, a test can find a pending call by its
 * position and release calls in another order than they came.
 */
#pragma once
// A citation host whose answers can be held and released in any order. Tickets are numbered
// 1, 2, ... in the order prepares arrive; every call is logged as "prepare", "commit N",
// "cancel N" or "copy", so a test compares the whole conversation with a written-out list.
#include "DoctrineReaderDoubles.h"
#include "doctrine-core/CitationHostAdapter.h"

#include <QStringList>
#include <functional>

namespace doctrine::test {

// Pads n to 12 decimal digits in the last group, so 7 ends in 000000000007 and ticketNumber can
// read it back.
inline CitationHostTicket numberedTicket(int n) {
    return CitationHostTicket(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// Leading zeros drop out in toInt, so a value ending in 000000000012 gives 12; a tail that is not
// a number gives 0.
inline int ticketNumber(const CitationHostTicket& t) { return t.value().right(12).toInt(); }

inline CitationTargetDescription caretTarget() {
    return CitationTargetDescription{CitationTargetKind::caretInsertion, QStringLiteral("설교문.odt"),
                                     QStringLiteral("커서 위치에 넣습니다."), std::nullopt};
}

template <class T> struct HeldAnswer {
    ReaderGate gate = closedGate();
    std::optional<T> answer;  // replaces the default answer when set before release
    void release() { gate->settle(true); }
    // The answer is stored before the gate settles, because the call waiting there reads it as
    // soon as it resumes.
    void release(T a) {
        answer = std::move(a);
        gate->settle(true);
    }
};

class HeldCitationHost final : public CitationHostAdapter {
public:
    QStringList log;
    std::vector<CitationPayload> preparedPayloads;
    // Read once as a call arrives: clearing a flag later does not free a call already waiting,
    // which still needs its own release.
    bool holdPrepares = false, holdCommits = false, holdCopies = false;
    // One entry for each call, held or not, so prepares[0] belongs to ticket 1. The pointer is
    // shared with the running call, so both sides see the same answer.
    std::vector<std::shared_ptr<HeldAnswer<CitationPreparationResult>>> prepares;
    std::vector<std::shared_ptr<HeldAnswer<CitationCommitResult>>> commits;
    std::vector<std::shared_ptr<HeldAnswer<CitationCopyResult>>> copies;
    CitationCommitResult commitAnswer = CitationCommitResult::confirmed();
    CitationCopyResult copyAnswer = CitationCopyResult::confirmed();
    // The answer to a prepare, by default the payload prepared unchanged under the next ticket.
    std::function<CitationPreparationResult(const CitationPayload&, CitationHostTicket)> prepareAnswer;

    qm::Task<CitationPreparationResult> prepare(CitationPayload payload) override {
        log << QStringLiteral("prepare");
        preparedPayloads.push_back(payload);
        // Numbered before any wait, so ticket numbers follow arrival even when the answers are
        // released in reverse.
        const CitationHostTicket ticket = numberedTicket(++m_issued);
        auto held = std::make_shared<HeldAnswer<CitationPreparationResult>>();
        prepares.push_back(held);
        if (holdPrepares) {
            auto gate = held->gate;
            co_await wait(gate);
        }
        // An answer set on this one call wins over prepareAnswer, which wins over the default
        // below.
        if (held->answer) {
            CitationPreparationResult given = *held->answer;
            co_return given;
        }
        if (prepareAnswer) {
            CitationPreparationResult made = prepareAnswer(payload, ticket);
            co_return made;
        }
        co_return CitationPreparationResult::prepared(PreparedCitation(ticket, caretTarget(), payload));
    }
    qm::Task<CitationCommitResult> commit(CitationHostTicket ticket) override {
        log << QStringLiteral("commit %1").arg(ticketNumber(ticket));
        auto held = std::make_shared<HeldAnswer<CitationCommitResult>>();
        commits.push_back(held);
        if (holdCommits) {
            auto gate = held->gate;
            co_await wait(gate);
        }
        // commitAnswer is read after the wait, so a change made while the commit is held still
        // counts.
        CitationCommitResult answer = held->answer ? *held->answer : commitAnswer;
        co_return answer;
    }
    // Has no gate and no result: a cancel is logged and finishes at once.
    qm::Task<void> cancel(CitationHostTicket ticket) override {
        log << QStringLiteral("cancel %1").arg(ticketNumber(ticket));
        co_return;
    }
    qm::Task<CitationCopyResult> copy(CitationPayload) override {
        log << QStringLiteral("copy");
        auto held = std::make_shared<HeldAnswer<CitationCopyResult>>();
        copies.push_back(held);
        if (holdCopies) {
            auto gate = held->gate;
            co_await wait(gate);
        }
        CitationCopyResult answer = held->answer ? *held->answer : copyAnswer;
        co_return answer;
    }

private:
    int m_issued = 0;
};

}  // namespace doctrine::test
