// The citation flow against a host whose answers the test holds and releases.
#include "HeldCitationHost.h"
#include "doctrine-ui/DoctrineCitationFlow.h"

#include <gtest/gtest.h>

namespace doctrine::test {
namespace {

using Phase = DoctrineCitationPhase;

// Calls with the same text build payloads that compare equal, so tests can check against a fresh
// one instead of keeping the first.
CitationPayload flowPayload(const QString& text = QStringLiteral("제1조 교회는 예배한다.")) {
    return CitationPayload{1,
                           ContentUnitID(QStringLiteral("u1")),
                           text,
                           edition(QStringLiteral("e2025"), 2025),
                           regulation(QStringLiteral("reg"), QStringLiteral("e2025"), QStringLiteral("교리")),
                           {HierarchyComponent{QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")}},
                           OfficialSource{QStringLiteral("교리와 장정"), QStringLiteral("https://example.org/a/b")},
                           {}};
}

// Distinct from the flow's own messages, so a test can tell whether the host's wording was passed
// on, alone or after a text of the flow.
const QString kHostText = QStringLiteral("호스트가 쓴 설명");

// The host must be declared before the flow, which is built from it. Tests that loop over rows put
// a new host in the fixture and build a local flow on it, because the fixture's flow keeps the
// host it started with. The host numbers its tickets from 1 and logs its calls; with a hold flag
// set, an answer waits until the test releases it, which lets a test act while a call is under
// way.
class CitationFlow : public ::testing::Test {
protected:
    std::shared_ptr<HeldCitationHost> host = std::make_shared<HeldCitationHost>();
    DoctrineCitationFlow flow{host};

    void prepareNow(const CitationPayload& p = flowPayload()) { qm::waitFor(flow.prepare(p)); }
    QString message() const { return flow.message().value_or(QStringLiteral("<none>")); }
    // Tickets start at 1, so 0 stands for no preview.
    int previewTicket() const { return flow.preview() ? ticketNumber(flow.preview()->ticket) : 0; }
    // Brings the flow to a finished commit of ticket 1.
    void applyFirst(CitationCommitResult result = CitationCommitResult::confirmed()) {
        prepareNow();
        host->commitAnswer = std::move(result);
        qm::waitFor(flow.apply());
    }
};

TEST_F(CitationFlow, StartsIdleWithNothingShownAndNoHostCall) {
    EXPECT_EQ(flow.phase(), Phase::idle);
    EXPECT_FALSE(flow.preview());
    EXPECT_FALSE(flow.payload());
    EXPECT_FALSE(flow.message());
    EXPECT_FALSE(flow.needsDocumentInspection());
    EXPECT_FALSE(flow.isPresented());
    // Building the flow must not reach the host.
    EXPECT_TRUE(host->log.isEmpty());
}

TEST_F(CitationFlow, AnAcceptedAnswerBecomesThePreview) {
    prepareNow();
    EXPECT_EQ(flow.phase(), Phase::preview);
    EXPECT_EQ(previewTicket(), 1);
    EXPECT_TRUE(flow.payload() == flowPayload());
    EXPECT_TRUE(flow.isPresented());
    EXPECT_FALSE(flow.message());
    EXPECT_EQ(host->log, QStringList{QStringLiteral("prepare")});
}

TEST_F(CitationFlow, PreparingAgainCancelsTheOldTicketFirstButNeverACommittedOne) {
    prepareNow();
    prepareNow(flowPayload(QStringLiteral("둘째")));
    // Ticket 1 was never used, so it is handed back before the host is asked again.
    EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1", "prepare"}));
    EXPECT_EQ(previewTicket(), 2);

    host->log.clear();
    qm::waitFor(flow.apply());  // ticket 2 committed
    prepareNow();
    // Ticket 2 was spent by the commit, so no cancel goes out before the third prepare, although
    // its preview was still showing.
    EXPECT_EQ(host->log, (QStringList{"commit 2", "prepare"}));
    EXPECT_EQ(previewTicket(), 3);
}

TEST_F(CitationFlow, OfTwoQuickPreparesOnlyTheSecondIsShownWhateverOrderTheyAnswerIn) {
    for (bool firstAnswersFirst : {true, false}) {
        SCOPED_TRACE(firstAnswersFirst);
        // A new host restarts the ticket numbers and the log, which keeps both rounds comparable.
        host = std::make_shared<HeldCitationHost>();
        DoctrineCitationFlow quick(host);
        host->holdPrepares = true;
        auto first = quick.prepare(flowPayload(QStringLiteral("첫째")));
        auto second = quick.prepare(flowPayload(QStringLiteral("둘째")));
        // Both requests must have reached the host before an answer is released; the numbering
        // follows the requests, so the second holds ticket 2 in either round.
        ASSERT_GE(std::size_t(host->prepares.size()), 2u);
        if (firstAnswersFirst) host->prepares[0]->release();
        host->prepares[1]->release();
        if (!firstAnswersFirst) host->prepares[0]->release();
        qm::waitFor(std::move(first));
        qm::waitFor(std::move(second));
        ASSERT_TRUE(quick.preview());
        EXPECT_EQ(ticketNumber(quick.preview()->ticket), 2);
        EXPECT_EQ(quick.preview()->payload.exactRawText, QStringLiteral("둘째"));
        EXPECT_EQ(quick.phase(), Phase::preview);
        // The log is the same for both orders. The first ticket cannot be cancelled when the
        // second prepare starts, because the flow learns of it only with the late answer, and it
        // hands it back then.
        EXPECT_EQ(host->log, (QStringList{"prepare", "prepare", "cancel 1"}));
    }
}

TEST_F(CitationFlow, AnAnswerThatIsNotExactlyWhatWasAskedIsRejectedAndHandedBack) {
    const CitationPayload asked = flowPayload(QStringLiteral("한글"));
    // Canonically equal (conjoining jamo), so the payloads compare equal; the text does not.
    const CitationPayload decomposed = flowPayload(QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF"));
    // The third row depends on this: if the two payloads compared unequal, the payload check would
    // reject the answer and the text check would go untested.
    ASSERT_TRUE(asked == decomposed);
    struct Row {
        const char* name;
        std::function<CitationPreparationResult(CitationHostTicket)> answer;
    };
    // Each row breaks one thing: the payload, then the fingerprint beside a correct payload, then
    // the exact text beside an equal payload and a matching fingerprint.
    const std::vector<Row> rows = {
        {"other payload",
         [&](CitationHostTicket t) {
             return CitationPreparationResult::prepared(PreparedCitation(t, caretTarget(), flowPayload(QStringLiteral("다른 글"))));
         }},
        {"other fingerprint",
         [&](CitationHostTicket t) {
             PreparedCitation p(t, caretTarget(), asked);
             // The payload stays the one asked for, so nothing but the fingerprint can cause the
             // rejection.
             p.payloadFingerprint = flowPayload(QStringLiteral("다른 글")).fingerprint();
             return CitationPreparationResult::prepared(p);
         }},
        {"other rendered text only",
         [&](CitationHostTicket t) {
             PreparedCitation p(t, caretTarget(), decomposed);
             // Sets the fingerprint to the requested one, which leaves the differing code units as
             // the sole ground for rejection.
             p.payloadFingerprint = asked.fingerprint();
             return CitationPreparationResult::prepared(p);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host = std::make_shared<HeldCitationHost>();
        DoctrineCitationFlow checking(host);
        host->prepareAnswer = [&](const CitationPayload&, CitationHostTicket t) { return row.answer(t); };
        qm::waitFor(checking.prepare(asked));
        EXPECT_EQ(checking.phase(), Phase::idle);
        EXPECT_FALSE(checking.preview());
        EXPECT_EQ(checking.message(),
                  std::optional<QString>(QStringLiteral("미리보기 내용이 바뀌어 준비를 취소했습니다. 원문을 다시 선택하세요.")));
        // The payload is kept and the sheet stays open, so the message has a place to appear.
        EXPECT_TRUE(checking.payload() == asked);
        EXPECT_TRUE(checking.isPresented());
        // The rejected ticket was not used, so it goes back to the host.
        EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1"}));
    }
}

TEST_F(CitationFlow, AnAnswerCarryingAnAlreadyCommittedTicketIsRejectedButNotCancelled) {
    host->holdCommits = true;
    prepareNow();
    auto applying = flow.apply();  // ticket 1 is being committed
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release();
    qm::waitFor(std::move(applying));
    // Ignores the ticket on offer and returns number 1 again, which has been committed by now.
    host->prepareAnswer = [](const CitationPayload& p, CitationHostTicket) {
        return CitationPreparationResult::prepared(PreparedCitation(numberedTicket(1), caretTarget(), p));
    };
    prepareNow();
    EXPECT_EQ(flow.phase(), Phase::idle);
    EXPECT_EQ(message(), QStringLiteral("미리보기 내용이 바뀌어 준비를 취소했습니다. 원문을 다시 선택하세요."));
    // There is no "cancel 1" at the end: the answer is refused, but cancelling its ticket would
    // touch a citation that is already applied.
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1", "prepare"}));
}

TEST_F(CitationFlow, AStaleAnswerWithACommittedTicketIsDroppedWithoutCancellingIt) {
    // The host hands out ticket 1 twice; the second, overtaken answer must not abort its commit.
    host->prepareAnswer = [](const CitationPayload& p, CitationHostTicket) {
        return CitationPreparationResult::prepared(PreparedCitation(numberedTicket(1), caretTarget(), p));
    };
    prepareNow();
    // Set after the first prepare, which had to complete for apply to have a preview.
    host->holdPrepares = true;
    host->holdCommits = true;
    auto applying = flow.apply();  // commit 1 starts
    flow.dismiss();                // refused while committing
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release();
    qm::waitFor(std::move(applying));
    auto preparing = flow.prepare(flowPayload());
    flow.dismiss();  // the prepare is overtaken
    // Index 1, because the list counts the first prepare too, although that one was not held.
    host->prepares[1]->release();
    qm::waitFor(std::move(preparing));
    // The overtaken answer leaves no trace in the log, since its ticket is the committed one.
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1", "prepare"}));
}

TEST_F(CitationFlow, AFailedPrepareShowsTheHostTextAndKeepsTheSheetOnThePayload) {
    // A failed answer carries no prepared citation, so the flow goes back to idle without a
    // preview and shows the host's text unchanged.
    host->prepareAnswer = [](const CitationPayload&, CitationHostTicket) {
        return CitationPreparationResult::failed(CitationHostFailure{CitationHostFailure::Code::busy, kHostText});
    };
    prepareNow();
    EXPECT_EQ(flow.phase(), Phase::idle);
    EXPECT_EQ(message(), kHostText);
    EXPECT_FALSE(flow.preview());
    EXPECT_TRUE(flow.payload() == flowPayload());
    EXPECT_TRUE(flow.isPresented());
}

TEST_F(CitationFlow, EachCommitOutcomeHasItsOwnMessage) {
    struct Row {
        CitationCommitResult result;
        QString message;
        bool inspection;
    };
    // A confirmed commit shows the flow's text alone, and a failure adds the host's text after a
    // space. An unconfirmed one puts it on a new line and asks for the document to be inspected,
    // because trying again could apply the citation twice.
    const std::vector<Row> rows = {
        {CitationCommitResult::confirmed(), QStringLiteral("문서에 인용을 적용했습니다."), false},
        {CitationCommitResult::sentUnconfirmed(kHostText),
         QStringLiteral("문서로 요청을 보냈지만 적용 여부를 확인하지 못했습니다. 중복 적용을 피하려면 문서를 먼저 "
                        "확인하세요.\n호스트가 쓴 설명"),
         true},
        {CitationCommitResult::failedWith(CitationHostFailure{CitationHostFailure::Code::contextChanged, kHostText}),
         QStringLiteral("인용을 적용하지 못했습니다. 호스트가 쓴 설명"), false},
    };
    for (const auto& row : rows) {
        host = std::make_shared<HeldCitationHost>();
        DoctrineCitationFlow committing(host);
        qm::waitFor(committing.prepare(flowPayload()));
        host->commitAnswer = row.result;
        qm::waitFor(committing.apply());
        // All three outcomes end in finished, so the phase alone does not tell success from
        // failure.
        EXPECT_EQ(committing.phase(), Phase::finished);
        EXPECT_EQ(committing.message(), std::optional<QString>(row.message));
        EXPECT_EQ(committing.needsDocumentInspection(), row.inspection);
        // The sheet keeps showing what was applied.
        EXPECT_EQ(committing.preview() ? ticketNumber(committing.preview()->ticket) : 0, 1);
        EXPECT_TRUE(committing.isPresented());
    }
}

TEST_F(CitationFlow, TwoAppliesBeforeTheCommitReturnsCommitOnce) {
    prepareNow();
    host->holdCommits = true;
    auto first = flow.apply();
    // The first apply has already moved the phase to committing, so this one returns without a
    // host call. Both tasks still complete and can be awaited.
    auto second = flow.apply();
    EXPECT_EQ(flow.phase(), Phase::committing);
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release();
    qm::waitFor(std::move(first));
    qm::waitFor(std::move(second));
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1"}));
}

TEST_F(CitationFlow, ApplyOutsideAPreviewDoesNothing) {
    // idle
    qm::waitFor(flow.apply());
    // preparing
    host->holdPrepares = true;
    auto preparing = flow.prepare(flowPayload());
    // Returns at once although the prepare is still held; if it waited for the preview, the test
    // would hang here.
    qm::waitFor(flow.apply());
    EXPECT_EQ(flow.phase(), Phase::preparing);
    ASSERT_FALSE(host->prepares.empty());
    host->prepares[0]->release();
    qm::waitFor(std::move(preparing));
    // committing, then finished
    host->holdCommits = true;
    auto applying = flow.apply();
    qm::waitFor(flow.apply());
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release();
    qm::waitFor(std::move(applying));
    // A finished citation cannot be applied again without a new prepare, so the log ends with one
    // commit.
    qm::waitFor(flow.apply());
    EXPECT_EQ(flow.phase(), Phase::finished);
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1"}));
}

TEST_F(CitationFlow, DismissDuringACommitChangesNothingAndTheOutcomeStillShows) {
    prepareNow();
    host->holdCommits = true;
    host->holdCopies = true;
    // The copy has to start before the apply, since the point is that a newer citation action
    // silences it.
    auto copying = flow.copy(flowPayload());
    auto applying = flow.apply();
    // Refused: the host may be writing already, so the sheet, the payload and the preview stay
    // until the outcome is known.
    flow.dismiss();
    EXPECT_EQ(flow.phase(), Phase::committing);
    EXPECT_TRUE(flow.preview());
    EXPECT_TRUE(flow.payload());
    EXPECT_TRUE(flow.isPresented());
    ASSERT_FALSE(host->copies.empty());
    host->copies[0]->release();
    qm::waitFor(std::move(copying));
    EXPECT_FALSE(flow.message());  // the copy started before the apply stays silent
    ASSERT_FALSE(host->commits.empty());
    host->commits[0]->release();
    qm::waitFor(std::move(applying));
    // The silent copy and the refused dismiss leave the commit's own message free to show.
    EXPECT_EQ(message(), QStringLiteral("문서에 인용을 적용했습니다."));
    EXPECT_EQ(flow.phase(), Phase::finished);
}

TEST_F(CitationFlow, DismissHandsBackOnlyAnUnusedTicket) {
    prepareNow();
    flow.dismiss();
    EXPECT_EQ(flow.phase(), Phase::idle);
    EXPECT_FALSE(flow.preview());
    EXPECT_FALSE(flow.payload());
    EXPECT_FALSE(flow.isPresented());
    // The preview was never applied, so closing it gives the ticket back.
    EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1"}));

    host->log.clear();
    // The host goes on counting after the cancelled ticket 1, so this commit uses 2, and the
    // dismiss that follows sends no cancel for it.
    applyFirst();  // ticket 2
    flow.dismiss();
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 2"}));
    EXPECT_EQ(message(), QStringLiteral("문서에 인용을 적용했습니다."));  // kept by dismiss
}

TEST_F(CitationFlow, AfterAnUnconfirmedWriteNothingStartsUntilAcknowledged) {
    applyFirst(CitationCommitResult::sentUnconfirmed(kHostText));
    const QString shown = message();
    // Neither call may start while the outcome is in doubt. The prepare would show up in the log,
    // and a finished copy would replace the message compared below.
    qm::waitFor(flow.prepare(flowPayload()));
    qm::waitFor(flow.copy(flowPayload()));
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1"}));
    // Dismissing hides the sheet but keeps the warning and the flag, so closing it does not count
    // as having inspected the document.
    flow.dismiss();
    EXPECT_FALSE(flow.isPresented());
    EXPECT_TRUE(flow.needsDocumentInspection());
    EXPECT_EQ(message(), shown);

    // This is the step that lifts the block; the next prepare reaches the host again.
    flow.acknowledgeDocumentInspection();
    prepareNow();
    EXPECT_EQ(flow.phase(), Phase::preview);
    EXPECT_EQ(host->log, (QStringList{"prepare", "commit 1", "prepare"}));
}

TEST_F(CitationFlow, CopyReportsOnlyWhileNeitherANewerCopyNorANewerCitationStarted) {
    qm::waitFor(flow.copy(flowPayload()));
    EXPECT_EQ(message(), QStringLiteral("출처를 포함한 인용을 복사했습니다."));
    EXPECT_EQ(flow.phase(), Phase::idle);

    host->copyAnswer = CitationCopyResult::failedWith(CitationHostFailure{CitationHostFailure::Code::copyFailed, kHostText});
    qm::waitFor(flow.copy(flowPayload()));
    EXPECT_EQ(message(), kHostText);

    // The message is cleared so that a later one can only come from the copies that follow.
    flow.setMessage(std::nullopt);
    host->holdCopies = true;
    auto older = flow.copy(flowPayload());
    auto newer = flow.copy(flowPayload());
    // The two finished copies above took indexes 0 and 1, so older is 2 and newer is 3. The
    // success is passed in explicitly because the host's stored copy answer is still the failure.
    host->copies[3]->release(CitationCopyResult::confirmed());
    qm::waitFor(std::move(newer));
    EXPECT_EQ(message(), QStringLiteral("출처를 포함한 인용을 복사했습니다."));
    flow.setMessage(std::nullopt);
    // The older copy answers last. If it were reported, it would replace the outcome of the copy
    // the user asked for later.
    host->copies[2]->release();
    qm::waitFor(std::move(older));
    EXPECT_FALSE(flow.message());

    auto dismissed = flow.copy(flowPayload());
    // Dismissing also counts as newer than the running copy, so its answer is dropped.
    flow.dismiss();
    host->copies[4]->release();
    qm::waitFor(std::move(dismissed));
    EXPECT_FALSE(flow.message());
}

TEST_F(CitationFlow, ACancelledTaskDropsItsAnswerAndHandsTheTicketBack) {
    host->holdPrepares = true;
    qm::CancellationToken token;
    auto preparing = flow.prepare(flowPayload(), token);
    // Cancelled while the host still holds the answer, so the ticket arrives at a task that may no
    // longer show it.
    token.cancel();
    ASSERT_FALSE(host->prepares.empty());
    host->prepares[0]->release();
    qm::waitFor(std::move(preparing));
    // The cancelled task leaves the phase where it was and does not reset it to idle; what it does
    // do is return the ticket, so the host is not left with an open one.
    EXPECT_EQ(flow.phase(), Phase::preparing);
    EXPECT_FALSE(flow.preview());
    EXPECT_EQ(host->log, (QStringList{"prepare", "cancel 1"}));

    qm::CancellationToken copyToken;
    host->holdCopies = true;
    auto copying = flow.copy(flowPayload(), copyToken);
    // A cancelled copy likewise leaves no message, although the host goes on to answer.
    copyToken.cancel();
    ASSERT_FALSE(host->copies.empty());
    host->copies[0]->release();
    qm::waitFor(std::move(copying));
    EXPECT_FALSE(flow.message());
}

}  // namespace
}  // namespace doctrine::test
