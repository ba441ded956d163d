// The citation host's contract over a document host that completes on command.
#include "CitationBridgeFixtures.h"
#include "HeldDocumentHost.h"
#include "doctrine/DoctrineCitationError.h"
#include "doctrine/ScrivelDoctrineCitationHost.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;
using doctrine::CitationCommitResult;
using doctrine::CitationCopyResult;
using doctrine::CitationHostFailure;
using doctrine::CitationHostTicket;
using doctrine::CitationPreparationResult;
using Code = doctrine::CitationHostFailure::Code;

// These repeat the host's messages word for word, because results are compared with code and text
// together.
const QString kHostBusy = QStringLiteral("인용 작업이 진행 중입니다.");
const QString kStaleTicket = QStringLiteral("취소되었거나 이미 사용한 인용 미리보기입니다.");
const QString kHostCancelled = QStringLiteral("인용 작업을 취소했습니다.");
const QString kHostInvalid = QStringLiteral("인용 본문과 판본·위치·공식 출처를 확인하지 못했습니다.");
const QString kHostSent = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");

CitationHostFailure failure(Code code, const QString& message) { return CitationHostFailure{code, message}; }

class CitationHost : public ::testing::Test {
protected:
    // The host comes last in the class: its callbacks read the members above through `this`, so
    // those must be constructed before it and destroyed after it.
    std::shared_ptr<HeldDocumentHost> document = std::make_shared<HeldDocumentHost>();
    bool appBusy = false;
    int formatted = 0;
    // The host's own callback calls whatever `format` holds at that moment, so a test can swap the
    // formatter after the host is built.
    std::function<AttributedText(const doctrine::CitationPayload&)> format = [](const doctrine::CitationPayload& p) {
        return AttributedText(p.renderedText());
    };
    QStringList copied;
    ScrivelDoctrineCitationHost host{document, [this] { return appBusy; },
                                     [this](const doctrine::CitationPayload& p) {
                                         ++formatted;
                                         return format(p);
                                     },
                                     [this](const AttributedText& t) { copied << t.string(); }};

    CitationHostTicket preparedTicket(const doctrine::CitationPayload& p = bridgePayload()) {
        // ASSERT cannot be used in a function that returns a value. If the preparation fails, a
        // ticket unknown to the host is returned, so the test goes on to an ordinary refusal
        // instead of reading an empty result.
        const CitationPreparationResult result = waitFor(host.prepare(p));
        EXPECT_TRUE(result.preparedCitation());
        return result.preparedCitation() ? result.preparedCitation()->ticket : CitationHostTicket::issue();
    }
    CitationCommitResult commitNow(const CitationHostTicket& t) { return waitFor(host.commit(t)); }
};

TEST_F(CitationHost, APreparedCitationIsThePayloadItWasGivenAtTheCapturedTarget) {
    // Length 0 is a caret and length 4 a selection; that alone decides the target kind and whether
    // the selected text is part of the description.
    for (const DocumentTextRange range : {DocumentTextRange{3, 0}, DocumentTextRange{3, 4}}) {
        document->range = range;
        const CitationPreparationResult result = waitFor(host.prepare(bridgePayload()));
        ASSERT_TRUE(result.preparedCitation());
        const doctrine::PreparedCitation& p = *result.preparedCitation();
        EXPECT_TRUE(p.payload == bridgePayload());
        EXPECT_EQ(p.payloadFingerprint, bridgePayload().fingerprint());
        EXPECT_EQ(p.exactPreviewText(), bridgeRenderedText());
        const doctrine::CitationTargetDescription expected =
            range.length ? doctrine::CitationTargetDescription{doctrine::CitationTargetKind::selectionReplacement,
                                                               QStringLiteral("설교 원고"), QStringLiteral("선택한 글"),
                                                               QStringLiteral("선택한 글")}
                         : doctrine::CitationTargetDescription{doctrine::CitationTargetKind::caretInsertion,
                                                               QStringLiteral("설교 원고"), QStringLiteral("커서 위치"),
                                                               std::nullopt};
        EXPECT_EQ(p.target, expected);
    }
}

TEST_F(CitationHost, AWriteThatReachesThePasteIsSentButNeverConfirmed) {
    // Preparing captures the insertion point; committing checks it again and then writes. Even a
    // write that went through is reported as sent, not confirmed, and the ticket is used up.
    const CitationHostTicket ticket = preparedTicket();
    EXPECT_EQ(commitNow(ticket), CitationCommitResult::sentUnconfirmed(kHostSent));
    // The adapter releases the point after its write, and the host drops the preview after that.
    EXPECT_EQ(document->log, (QStringList{"capture", "revalidate 1", "apply 1", "discard 1", "discard 1"}));
    EXPECT_FALSE(host.holdsTicket());

    // A write that reports failure passes its explanation through as the message, under the code
    // unknown.
    document->applyAnswer = ScrivelWriteResult{ScrivelWriteState::failed, QStringLiteral("호스트 설명"), std::nullopt};
    EXPECT_EQ(commitNow(preparedTicket()), CitationCommitResult::failedWith(failure(Code::unknown, QStringLiteral("호스트 설명"))));
}

TEST_F(CitationHost, OneOperationAtATime) {
    // The held capture keeps the first preparation unfinished, so the next two calls meet a host
    // at work. They are answered at once, without waiting for the gate.
    document->holdCaptures = true;
    auto preparing = host.prepare(bridgePayload());
    EXPECT_EQ(waitFor(host.prepare(bridgePayload())), CitationPreparationResult::failed(failure(Code::busy, kHostBusy)));
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), CitationCopyResult::failedWith(failure(Code::busy, kHostBusy)));
    ASSERT_FALSE(document->captureGates.empty());
    document->captureGates[0]->open();
    ASSERT_TRUE(waitFor(std::move(preparing)).preparedCitation());

    // The host is idle again, but a busy app gives the same refusal. The single capture in the log
    // shows that refused calls do not reach the document, and the missing discard that the earlier
    // preview survives them.
    appBusy = true;
    EXPECT_EQ(waitFor(host.prepare(bridgePayload())), CitationPreparationResult::failed(failure(Code::busy, kHostBusy)));
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), CitationCopyResult::failedWith(failure(Code::busy, kHostBusy)));
    EXPECT_EQ(document->log, QStringList{"capture"});
}

TEST_F(CitationHost, OnlyTheLatestTicketCommitsAndOnlyOnce) {
    const CitationHostTicket older = preparedTicket();
    // The second preparation replaces the first preview, so the older ticket is stale. Trying it
    // must not harm the newer one, which commits below.
    const CitationHostTicket newer = preparedTicket();
    EXPECT_EQ(commitNow(older), CitationCommitResult::failedWith(failure(Code::contextChanged, kStaleTicket)));

    document->holdApplies = true;
    auto first = host.commit(newer);
    // While its own write is still running the ticket is answered with busy; it turns stale once
    // the commit has ended. Either way there is no second write.
    EXPECT_EQ(commitNow(newer), CitationCommitResult::failedWith(failure(Code::busy, kHostBusy)));
    ASSERT_FALSE(document->applyGates.empty());
    document->applyGates[0]->open();
    EXPECT_EQ(waitFor(std::move(first)), CitationCommitResult::sentUnconfirmed(kHostSent));
    EXPECT_EQ(commitNow(newer), CitationCommitResult::failedWith(failure(Code::contextChanged, kStaleTicket)));
    EXPECT_EQ(document->log.count(QStringLiteral("apply 2")), 1);
}

TEST_F(CitationHost, ACancelledTicketIsReleasedAtOnceAndCannotCommit) {
    const CitationHostTicket ticket = preparedTicket();
    waitFor(host.cancel(ticket));
    EXPECT_EQ(document->log, (QStringList{"capture", "discard 1"}));
    EXPECT_EQ(commitNow(ticket), CitationCommitResult::failedWith(failure(Code::contextChanged, kStaleTicket)));
    waitFor(host.cancel(CitationHostTicket::issue()));  // unknown: nothing
    EXPECT_EQ(document->log, (QStringList{"capture", "discard 1"}));
}

TEST_F(CitationHost, CancellingTheCommittingTicketStopsTheWriteAsCancelled) {
    const CitationHostTicket ticket = preparedTicket();
    // The commit is stopped between the check and the write. The cancellation completes while the
    // check is still held, and the commit notices it once the gate opens. The log has no "apply
    // 1", so nothing was written.
    document->holdRevalidations = true;
    auto committing = host.commit(ticket);
    waitFor(host.cancel(ticket));
    ASSERT_FALSE(document->revalidationGates.empty());
    document->revalidationGates[0]->open();
    EXPECT_EQ(waitFor(std::move(committing)), CitationCommitResult::failedWith(failure(Code::cancelled, kHostCancelled)));
    EXPECT_EQ(document->log, (QStringList{"capture", "revalidate 1", "discard 1", "discard 1"}));
}

TEST_F(CitationHost, TheCallersCancellationReachesTheWriteButNotASentPaste) {
    const CitationHostTicket ticket = preparedTicket();
    // Holding the write lets the cancellation arrive after it has begun. The token passed to the
    // write shows it, but the result still follows the write's answer: calling a sent paste
    // cancelled would hide that text may be in the document.
    document->holdApplies = true;
    CancellationToken caller;
    auto committing = host.commit(ticket, caller);
    caller.cancel();
    ASSERT_EQ(document->applyTokens.size(), 1u);
    EXPECT_TRUE(document->applyTokens[0].isCancelled());  // the write sees it
    ASSERT_FALSE(document->applyGates.empty());
    document->applyGates[0]->open();  // the paste had already been sent
    EXPECT_EQ(waitFor(std::move(committing)), CitationCommitResult::sentUnconfirmed(kHostSent));

    // A token cancelled beforehand stops the commit before the write; holdApplies is still on, so
    // a write would stay held. The ticket is spent all the same, and a second try without the
    // token finds it stale.
    const CitationHostTicket next = preparedTicket();
    CancellationToken before;
    before.cancel();
    EXPECT_EQ(waitFor(host.commit(next, before)), CitationCommitResult::failedWith(failure(Code::cancelled, kHostCancelled)));
    EXPECT_EQ(commitNow(next), CitationCommitResult::failedWith(failure(Code::contextChanged, kStaleTicket)));
}

TEST_F(CitationHost, TheAppTurningBusyBeforeTheCommitReleasesThePreview) {
    const CitationHostTicket ticket = preparedTicket();
    // Unlike a refused prepare, a commit refused because the app is busy gives up the preview: the
    // point is discarded, and the ticket stays stale after the app is idle again.
    appBusy = true;
    EXPECT_EQ(commitNow(ticket), CitationCommitResult::failedWith(failure(Code::busy, kHostBusy)));
    EXPECT_EQ(document->log, (QStringList{"capture", "discard 1"}));
    appBusy = false;
    EXPECT_EQ(commitNow(ticket), CitationCommitResult::failedWith(failure(Code::contextChanged, kStaleTicket)));
}

TEST_F(CitationHost, AFormatterThatDoesNotRenderThePayloadExactlyIsRefused) {
    // One extra space is enough for a refusal, since the formatted text must equal the rendered
    // payload. The check comes before the capture and before the copy, so the log and `copied`
    // stay empty.
    format = [](const doctrine::CitationPayload& p) { return AttributedText(p.renderedText() + QLatin1Char(' ')); };
    EXPECT_EQ(waitFor(host.prepare(bridgePayload())),
              CitationPreparationResult::failed(failure(Code::unknown, kHostInvalid)));
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), CitationCopyResult::failedWith(failure(Code::copyFailed, kHostInvalid)));
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_TRUE(document->log.isEmpty());

    // A high surrogate without its partner is not valid Unicode text. The matching formatter is
    // put back first, so this refusal comes from the payload and not from the formatting.
    doctrine::CitationPayload lone = bridgePayload();
    lone.exactRawText += QChar(0xD800);
    format = [](const doctrine::CitationPayload& p) { return AttributedText(p.renderedText()); };
    EXPECT_EQ(waitFor(host.prepare(lone)), CitationPreparationResult::failed(failure(Code::unknown, kHostInvalid)));
}

TEST_F(CitationHost, AFailedPreparationBeforeTheCaptureReleasesTheEarlierPreview) {
    preparedTicket();
    // Formatting runs before the capture, so the log shows no second one. The earlier preview is
    // released even so, and a foreign exception becomes a failure with the code unknown instead of
    // escaping.
    format = [](const doctrine::CitationPayload&) -> AttributedText { throw std::runtime_error("format"); };
    const CitationPreparationResult result = waitFor(host.prepare(bridgePayload()));
    ASSERT_TRUE(result.failure());
    EXPECT_EQ(result.failure()->code, Code::unknown);
    EXPECT_EQ(document->log, (QStringList{"capture", "discard 1"}));
    EXPECT_FALSE(host.holdsTicket());
}

TEST_F(CitationHost, CopyReusesTheReviewedCitationOnlyForTheSamePayload) {
    // `formatted` counts formatter calls. Preparing makes it 1 and copying the same payload reuses
    // that result. Another payload is formatted afresh, giving 2, but does not replace the
    // prepared one, so the last copy leaves the count at 2.
    preparedTicket();
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), CitationCopyResult::confirmed());
    EXPECT_EQ(formatted, 1);
    EXPECT_EQ(copied, QStringList{bridgeRenderedText()});

    const doctrine::CitationPayload other = bridgePayload(QStringLiteral("다른 조문"));
    EXPECT_EQ(waitFor(host.copy(other)), CitationCopyResult::confirmed());
    EXPECT_EQ(formatted, 2);
    EXPECT_EQ(copied.last(), other.renderedText());
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), CitationCopyResult::confirmed());
    EXPECT_EQ(formatted, 2);  // the reviewed one is still the first payload's

    // A failure thrown by the copy callback comes back with its own code and message.
    ScrivelDoctrineCitationHost failing(
        document, [] { return false; }, ScrivelDoctrineCitationHost::plainFormatter,
        [](const AttributedText&) {
            throw CitationHostFailure{Code::copyFailed, QStringLiteral("복사 실패")};
        });
    EXPECT_EQ(waitFor(failing.copy(bridgePayload())),
              CitationCopyResult::failedWith(failure(Code::copyFailed, QStringLiteral("복사 실패"))));
}

TEST_F(CitationHost, AnIsolatedCaptureComesBackAsHostUnavailable) {
    // The capture fails with a CitationHostFailure, which reaches the caller unchanged, unlike the
    // runtime_error above that was turned into unknown. No ticket is left behind.
    document->captureError = std::make_exception_ptr(
        failure(Code::hostUnavailable, QStringLiteral("격리 실행에서는 실제 LibreOffice Writer 문서에 접근하지 않습니다.")));
    EXPECT_EQ(waitFor(host.prepare(bridgePayload())),
              CitationPreparationResult::failed(
                  failure(Code::hostUnavailable, QStringLiteral("격리 실행에서는 실제 LibreOffice Writer 문서에 접근하지 않습니다."))));
    EXPECT_FALSE(host.holdsTicket());
}

}  // namespace
}  // namespace qm
