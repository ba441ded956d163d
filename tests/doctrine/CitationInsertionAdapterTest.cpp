// The insertion adapter's phases over a document host that completes on command.
#include "CitationBridgeFixtures.h"
#include "HeldDocumentHost.h"
#include "doctrine/DoctrineCitationError.h"
#include "doctrine/DoctrineCitationInsertionAdapter.h"
#include "host-automation/AutomationError.h"

#include <gtest/gtest.h>
#include <limits>

namespace qm {
namespace {

using namespace test;
using Phase = DoctrineCitationInsertionAdapter::Phase;

// The expected messages are repeated here word for word, so a change in the adapter's wording
// fails these tests.
const QString kBusy = QStringLiteral("인용 작업이 진행 중입니다.");
// Expected both for an id that is not the held preview's and for a second commit of a consumed
// one.
const QString kStale =
    QStringLiteral("이미 적용을 시도했거나 미리보기가 바뀌었습니다. 문서 결과를 확인한 뒤 새 미리보기를 준비해 주세요.");
const QString kUnavailable =
    QStringLiteral("문서나 선택 위치를 확인할 수 없거나 편집할 수 없습니다. 문서 상태를 새로 확인해 주세요.");
const QString kSent = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");
const QString kCancelled = QStringLiteral("인용 작업을 취소했습니다.");

// Goes through the core mapping, which throws unless the attributed text equals the payload's
// rendered text; that is why the text is taken from the same payload.
DoctrineCitationPayload adapterPayload() {
    const auto p = bridgePayload();
    return DoctrineCitationCoreMapping(p, AttributedText(p.renderedText()), std::nullopt, false).insertionPayload;
}

ScrivelWriteResult failedWith(const QString& message) {
    return ScrivelWriteResult{ScrivelWriteState::failed, message, std::nullopt};
}

// Returns nullopt when the preparation succeeds, and the adapter then holds a new preview. Only
// the bridge's own failure becomes a value; a host failure or a cancellation passes through to the
// caller.
std::optional<DoctrineCitationError> preparationError(DoctrineCitationInsertionAdapter& adapter) {
    try {
        waitFor(adapter.preparePreview(adapterPayload()));
    } catch (const DoctrineCitationFailure& f) {
        return f.error();
    }
    return std::nullopt;
}

class InsertionAdapter : public ::testing::Test {
protected:
    // Declared before the adapter because members are initialised in declaration order and the
    // adapter is built from this host.
    std::shared_ptr<HeldDocumentHost> host = std::make_shared<HeldDocumentHost>();
    DoctrineCitationInsertionAdapter adapter{host};

    // Yields the id that commit and discardPreview ask for.
    QUuid prepared() { return waitFor(adapter.preparePreview(adapterPayload())).id; }
};

TEST_F(InsertionAdapter, StartsIdleWithNothingHeld) {
    EXPECT_EQ(adapter.phase(), Phase::idle);
    EXPECT_FALSE(adapter.preview());
    EXPECT_FALSE(adapter.reviewedPayload());
    EXPECT_FALSE(adapter.lastResult());
}

TEST_F(InsertionAdapter, APreparationWhileOneAwaitsTheCaptureIsRefused) {
    // The first preparation now stops at its capture, so the two calls after it meet a busy
    // adapter.
    host->holdCaptures = true;
    auto first = adapter.preparePreview(adapterPayload());
    EXPECT_EQ(preparationError(adapter), DoctrineCitationError::operationInProgress);
    // An unknown id gets the busy message here but the stale one when the adapter is ready, so
    // being busy is decided before the id is compared.
    EXPECT_EQ(waitFor(adapter.commit(QUuid::createUuid())), failedWith(kBusy));
    ASSERT_FALSE(host->captureGates.empty());
    host->captureGates[0]->open();
    const DoctrineCitationPreview preview = waitFor(std::move(first));
    EXPECT_EQ(adapter.phase(), Phase::ready);
    EXPECT_EQ(contextNumber(preview.context.token), 1);
    // A single capture shows that neither refused call reached the host, and the refused commit is
    // not recorded as a result either.
    EXPECT_EQ(host->log, QStringList{"capture"});
    EXPECT_FALSE(adapter.lastResult());
}

TEST_F(InsertionAdapter, ANewPreparationReleasesThePreviousPointFirst) {
    const QUuid first = prepared();
    const QUuid second = prepared();
    // The old point goes before the new capture, so the adapter does not hold two points at once.
    EXPECT_EQ(host->log, (QStringList{"capture", "discard 1", "capture"}));
    // Refusing the replaced id leaves the second preview ready to commit.
    EXPECT_EQ(waitFor(adapter.commit(first)), failedWith(kStale));
    EXPECT_EQ(adapter.phase(), Phase::ready);
    EXPECT_EQ(adapter.preview()->id, second);
}

TEST_F(InsertionAdapter, AnUnusablePointIsReleasedAndLeavesTheAdapterIdle) {
    struct Row {
        const char* name;
        bool editable;
        DocumentTextRange range;
    };
    // Each row is a capture that succeeds but cannot be used. The not-found location has length 0
    // and so does not overflow; it needs a check of its own. In the last row the end would be the
    // int64 maximum plus 4, which must be refused without relying on a wrapped sum.
    const std::vector<Row> rows = {
        {"read-only", false, {3, 0}},
        {"not-found location", true, {std::numeric_limits<int64_t>::max(), 0}},
        {"negative location", true, {-1, 0}},
        {"negative length", true, {3, -2}},
        {"overflowing end", true, {std::numeric_limits<int64_t>::max() - 1, 5}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new host for each row restarts the log and the point numbers, so the point is number 1
        // each time.
        host = std::make_shared<HeldDocumentHost>();
        DoctrineCitationInsertionAdapter fresh(host);
        host->editable = row.editable;
        host->range = row.range;
        EXPECT_EQ(preparationError(fresh), DoctrineCitationError::unavailableContext);
        EXPECT_EQ(fresh.phase(), Phase::idle);
        EXPECT_FALSE(fresh.preview());
        // The point is judged only after it has been captured, so a refusal still has to release
        // it.
        EXPECT_EQ(host->log, (QStringList{"capture", "discard 1"}));
    }
    EXPECT_EQ(localizedDescription(DoctrineCitationError::unavailableContext), kUnavailable);
}

TEST_F(InsertionAdapter, ACancelledPreparationLeavesNoPointBehind) {
    host->holdCaptures = true;
    CancellationToken task;
    auto preparing = adapter.preparePreview(adapterPayload(), task);
    // Cancelled while the capture is under way. The host still finishes it once the gate opens, so
    // a point exists that nobody will use and the adapter has to discard it before reporting the
    // cancellation.
    task.cancel();
    ASSERT_FALSE(host->captureGates.empty());
    host->captureGates[0]->open();
    EXPECT_THROW(waitFor(std::move(preparing)), OperationCancelled);
    EXPECT_EQ(adapter.phase(), Phase::idle);
    EXPECT_EQ(host->log, (QStringList{"capture", "discard 1"}));
}

TEST_F(InsertionAdapter, AFailedCaptureIsThrownUnchanged) {
    host->captureError = std::make_exception_ptr(
        doctrine::CitationHostFailure{doctrine::CitationHostFailure::Code::hostUnavailable, QStringLiteral("격리")});
    EXPECT_THROW(waitFor(adapter.preparePreview(adapterPayload())), doctrine::CitationHostFailure);
    EXPECT_EQ(adapter.phase(), Phase::idle);
    // A failed capture leaves no point, hence no discard. The host's exception type arrives as it
    // was thrown, not wrapped in the bridge's failure.
    EXPECT_EQ(host->log, QStringList{"capture"});
}

TEST_F(InsertionAdapter, AWriteHappensOnceAndOnlyForTheHeldPreview) {
    const QUuid id = prepared();
    // A wrong id does not use up the preview; the right id still works afterwards.
    EXPECT_EQ(waitFor(adapter.commit(QUuid::createUuid())), failedWith(kStale));
    EXPECT_EQ(adapter.phase(), Phase::ready);
    // Even a write that went through is reported as unconfirmed, with a message asking the user to
    // look at the document.
    const ScrivelWriteResult sent{ScrivelWriteState::sentUnconfirmed, kSent, std::nullopt};
    EXPECT_EQ(waitFor(adapter.commit(id)), sent);
    EXPECT_EQ(adapter.phase(), Phase::consumed);
    EXPECT_EQ(adapter.lastResult(), std::optional<ScrivelWriteResult>(sent));
    EXPECT_EQ(waitFor(adapter.commit(id)), failedWith(kStale));
    // The refused repeat is returned to its caller but does not replace the recorded result of the
    // real write.
    EXPECT_EQ(adapter.lastResult(), std::optional<ScrivelWriteResult>(sent));
    // The point is checked immediately before the write and released after it. The second commit
    // with the same id adds nothing to the log.
    EXPECT_EQ(host->log, (QStringList{"capture", "revalidate 1", "apply 1", "discard 1"}));
    EXPECT_TRUE(adapter.preview());  // held until discardPreview
    adapter.discardPreview(id);
    EXPECT_FALSE(adapter.preview());
}

TEST_F(InsertionAdapter, ACheckThatFailsEndsTheCommitWithoutAWrite) {
    struct Row {
        const char* name;
        bool answer;
        std::exception_ptr error;
        QString message;
    };
    // A false answer and a thrown error end the same way and differ only in the message: a host
    // failure keeps the host's own description, while the bridge's failure and a cancellation get
    // the adapter's wording.
    const std::vector<Row> rows = {
        {"point no longer known", false, nullptr, kUnavailable},
        {"host failure", true,
         std::make_exception_ptr(doctrine::CitationHostFailure{doctrine::CitationHostFailure::Code::unknown,
                                                               QStringLiteral("호스트 설명")}),
         QStringLiteral("호스트 설명")},
        {"bridge failure", true, std::make_exception_ptr(DoctrineCitationFailure(DoctrineCitationError::unavailableContext)),
         kUnavailable},
        {"cancelled check", true, std::make_exception_ptr(OperationCancelled()), kCancelled},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        host = std::make_shared<HeldDocumentHost>();
        DoctrineCitationInsertionAdapter fresh(host);
        host->revalidateAnswer = row.answer;
        host->revalidateError = row.error;
        const QUuid id = waitFor(fresh.preparePreview(adapterPayload())).id;
        EXPECT_EQ(waitFor(fresh.commit(id)), failedWith(row.message));
        // A failed check uses up the preview as a write would, so trying again takes a new
        // preparation.
        EXPECT_EQ(fresh.phase(), Phase::consumed);
        EXPECT_EQ(fresh.lastResult(), std::optional<ScrivelWriteResult>(failedWith(row.message)));
        // No apply is logged, yet the point is still released.
        EXPECT_EQ(host->log, (QStringList{"capture", "revalidate 1", "discard 1"}));
    }
}

TEST_F(InsertionAdapter, ACancelledCommitSaysSoInItsOwnWords) {
    CancellationToken before;
    // A token cancelled beforehand stops the commit before the host is asked to revalidate, so the
    // log goes straight from capture to discard.
    before.cancel();
    const QUuid first = prepared();
    EXPECT_EQ(waitFor(adapter.commit(first, before)), failedWith(kCancelled));
    EXPECT_EQ(host->log, (QStringList{"capture", "discard 1"}));

    host->holdRevalidations = true;
    const QUuid second = prepared();
    CancellationToken during;
    auto committing = adapter.commit(second, during);
    // Cancelled during the check. The check itself is allowed to finish with a good answer, and
    // the cancellation is then noticed before the write, so no apply 2 is logged.
    during.cancel();
    ASSERT_FALSE(host->revalidationGates.empty());
    host->revalidationGates[0]->open();
    EXPECT_EQ(waitFor(std::move(committing)), failedWith(kCancelled));
    EXPECT_EQ(adapter.phase(), Phase::consumed);
    // The consumed preview is still held; the next preparation releases it again.
    EXPECT_EQ(host->log, (QStringList{"capture", "discard 1", "discard 1", "capture", "revalidate 2", "discard 2"}));
}

TEST_F(InsertionAdapter, DiscardingWaitsForARunningWriteAndIgnoresOtherIds) {
    const QUuid id = prepared();
    adapter.discardPreview(QUuid::createUuid());
    EXPECT_EQ(adapter.phase(), Phase::ready);
    host->holdApplies = true;
    auto committing = adapter.commit(id);
    // While the write runs this changes neither the phase nor the preview, so the commit keeps the
    // point it is working with.
    adapter.discardPreview(id);
    EXPECT_EQ(adapter.phase(), Phase::committing);
    EXPECT_TRUE(adapter.preview());
    EXPECT_EQ(preparationError(adapter), DoctrineCitationError::operationInProgress);
    ASSERT_FALSE(host->applyGates.empty());
    host->applyGates[0]->open();
    waitFor(std::move(committing));
    adapter.discardPreview(id);
    EXPECT_FALSE(adapter.preview());
    // Discarding a used preview empties it but does not take the phase back to idle.
    EXPECT_EQ(adapter.phase(), Phase::consumed);
    // One release ends the commit and the other comes from discarding the held preview, so a host
    // has to accept a repeated release of the same point.
    EXPECT_EQ(host->log, (QStringList{"capture", "revalidate 1", "apply 1", "discard 1", "discard 1"}));
    // A consumed adapter takes a new preparation.
    EXPECT_EQ(preparationError(adapter), std::nullopt);
    EXPECT_EQ(adapter.phase(), Phase::ready);
}

}  // namespace
}  // namespace qm
