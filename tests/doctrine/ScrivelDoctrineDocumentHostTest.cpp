// The document host over the real host automation on a scripted editor, and the whole bridge
// from a canonical payload to the document.
#include "../host-automation/LiveEditorWorld.h"
#include "CitationBridgeFixtures.h"
#include "doctrine/DoctrineCitationError.h"
#include "doctrine/ScrivelDoctrineCitationHost.h"
#include "doctrine/ScrivelDoctrineDocumentHost.h"
#include "host-automation/ScrivelNativeInsertionDriver.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

// The ranges used below count from zero as location and length: 4 is the first syllable of 하나님이. A
// length of 4 selects that word and leaves the space after it outside, while a length of 0 is a
// caret just before it.
const QString kDocument = QStringLiteral("태초에 하나님이 천지를 창조하시니라");
// The message expected with a sentUnconfirmed result, both from the document host directly and
// through the bridge. The tests compare it whole, so changing the wording means changing it here
// too.
const QString kDocumentHostSent = QStringLiteral("문서에서 삽입 결과를 확인해 주세요.");

// Runs the shared bridge payload through the core mapping, giving it its own rendered text as the
// attributed text so that the two agree. The proof test below breaks that agreement on purpose.
DoctrineCitationPayload documentPayload() {
    const auto p = bridgePayload();
    return DoctrineCitationCoreMapping(p, AttributedText(p.renderedText()), std::nullopt, false).insertionPayload;
}

// Capturing puts one entry in the insertion transaction, and the host holds the matching token.
// Revalidating leaves the token usable, whereas discarding clears both sides, after which the same
// context no longer revalidates.
TEST(ScrivelDoctrineDocumentHost, ACapturedPointIsCheckedReleasedAndForgotten) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelDoctrineDocumentHost host(w.automation(), [] { return false; });
    // Bound by reference, so the later order() calls see the entry appear on capture and vanish on
    // discard.
    const auto& transaction = w.automation().insertions().transaction;

    const DoctrineCitationHostContext context = waitFor(host.captureContext({}));
    EXPECT_EQ(context.documentSummary, QStringLiteral("설교 원고"));
    EXPECT_EQ(context.selectionSummary, QStringLiteral("검토한 선택 영역을 인용문으로 교체"));
    EXPECT_EQ(context.replacementRange, (DocumentTextRange{4, 4}));
    EXPECT_TRUE(context.isEditable);
    EXPECT_TRUE(host.holds(context.token));
    EXPECT_EQ(transaction.order().size(), 1u);
    EXPECT_TRUE(waitFor(host.revalidate(context, {})));

    host.discard(context);
    EXPECT_FALSE(host.holds(context.token));
    EXPECT_TRUE(transaction.order().empty());
    EXPECT_FALSE(waitFor(host.revalidate(context, {})));
    host.discard(context);  // unknown now: ignored
}

// The predicate given to the constructor tells the host whether the run is isolated. When it
// returns true, the capture ends in a hostUnavailable failure, which waitFor passes on as an
// exception.
TEST(ScrivelDoctrineDocumentHost, AnIsolatedRunNeverCapturesADocument) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelDoctrineDocumentHost host(w.automation(), [] { return true; });
    try {
        waitFor(host.captureContext({}));
        FAIL() << "captured in an isolated run";
    } catch (const doctrine::CitationHostFailure& f) {
        EXPECT_EQ(f, (doctrine::CitationHostFailure{doctrine::CitationHostFailure::Code::hostUnavailable,
                                                    QStringLiteral("격리 실행에서는 실제 LibreOffice Writer 문서에 접근하지 않습니다.")}));
    }
    // The refusal must leave nothing behind: no insertion entry that would need discarding and no
    // keystroke sent to the editor.
    EXPECT_TRUE(w.automation().insertions().transaction.order().empty());
    EXPECT_TRUE(w.host.keys.events.empty());
}

// The payload replaces the four selected characters, so the text before them and the space after
// them survive. The write goes out as keystrokes and the user's clipboard is back in place
// afterwards. The result is still sentUnconfirmed, even though the scripted editor shows the text.
TEST(ScrivelDoctrineDocumentHost, APayloadIsWrittenOnceAtItsPoint) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelDoctrineDocumentHost host(w.automation(), [] { return false; });
    const DoctrineCitationHostContext context = waitFor(host.captureContext({}));
    const ScrivelWriteResult result = waitFor(host.applyRevalidating(documentPayload(), context, {}));
    EXPECT_EQ(result, (ScrivelWriteResult{ScrivelWriteState::sentUnconfirmed, kDocumentHostSent, std::nullopt}));
    EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 ") + bridgeRenderedText() + QStringLiteral(" 천지를 창조하시니라"));
    EXPECT_EQ(w.host.pasteboardText(), w.userClipboard());

    // Counted after the first write, so that an equal count later proves the second attempt typed
    // nothing. The first use spent the context, and reusing it is reported as a failed result, not
    // as an exception.
    const size_t keys = w.host.keys.events.size();
    EXPECT_EQ(waitFor(host.applyRevalidating(documentPayload(), context, {})),
              (ScrivelWriteResult{ScrivelWriteState::failed, QStringLiteral("취소되었거나 이미 사용한 문서 미리보기입니다."),
                                  std::nullopt}));
    EXPECT_EQ(w.host.keys.events.size(), keys);
}

TEST(ScrivelDoctrineDocumentHost, APayloadThatFailsItsProofGivesUpItsInsertionToken) {
    LiveEditorWorld w(kDocument, 4, 4);
    ScrivelDoctrineDocumentHost host(w.automation(), [] { return false; });
    const DoctrineCitationHostContext context = waitFor(host.captureContext({}));
    DoctrineCitationPayload altered = documentPayload();
    // One extra character is enough: the plain text no longer matches the rest of the payload, so
    // the host reports failure before any key is sent. The context is spent as well, since its
    // insertion entry is gone although nothing was written.
    altered.plainText += QLatin1Char('!');
    EXPECT_EQ(waitFor(host.applyRevalidating(altered, context, {})),
              (ScrivelWriteResult{ScrivelWriteState::failed,
                                  QStringLiteral("인용 본문과 판본·위치·공식 출처를 확인하지 못했습니다."), std::nullopt}));
    EXPECT_TRUE(w.automation().insertions().transaction.order().empty());
    EXPECT_EQ(w.editor.text(), kDocument);
    EXPECT_TRUE(w.host.keys.events.empty());
}

TEST(ScrivelDoctrineCitationBridge, ACanonicalPayloadArrivesInTheDocumentAsItsRenderedText) {
    // Same position as in the other tests but with length 0, so the citation goes in before 하나님이
    // and no character is replaced. This is also why the prepared target is a caretInsertion.
    LiveEditorWorld w(kDocument, 4, 0);
    auto document = std::make_shared<ScrivelDoctrineDocumentHost>(w.automation(), [] { return false; });
    ScrivelDoctrineCitationHost host(
        document, [] { return false; }, ScrivelDoctrineCitationHost::plainFormatter,
        ScrivelDoctrineCitationHost::pasteboardCopyWriter(w.host.pasteboard));
    const doctrine::CitationPreparationResult prepared = waitFor(host.prepare(bridgePayload()));
    ASSERT_TRUE(prepared.preparedCitation());
    EXPECT_EQ(prepared.preparedCitation()->target.kind, doctrine::CitationTargetKind::caretInsertion);
    EXPECT_EQ(prepared.preparedCitation()->target.displayDescription, QStringLiteral("현재 커서 위치에 삽입"));
    // The commit is given just the ticket from prepare, so the citation host has to find the
    // payload and the captured document point from that ticket.
    EXPECT_EQ(waitFor(host.commit(prepared.preparedCitation()->ticket)),
              doctrine::CitationCommitResult::sentUnconfirmed(kDocumentHostSent));
    EXPECT_EQ(w.editor.text(), QStringLiteral("태초에 ") + bridgeRenderedText() + QStringLiteral("하나님이 천지를 창조하시니라"));
    EXPECT_TRUE(w.automation().insertions().transaction.order().empty());

    // Copying puts the citation on the pasteboard instead.
    EXPECT_EQ(waitFor(host.copy(bridgePayload())), doctrine::CitationCopyResult::confirmed());
    EXPECT_EQ(w.host.pasteboardText(), bridgeRenderedText());
}

}  // namespace
}  // namespace qm
