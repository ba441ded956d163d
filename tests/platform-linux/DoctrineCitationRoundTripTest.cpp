// A doctrine citation through the whole bridge, over the real desktop services, into the
// project's test host: prepared at the selection, committed once, read back over AT-SPI.
#include "DesktopSession.h"
#include "WriterUnderTest.h"
#include "doctrine-core/CitationPayload.h"
#include "app/HostAutomationSetup.h"
#include "doctrine/ScrivelDoctrineCitationHost.h"
#include "doctrine/ScrivelDoctrineDocumentHost.h"
#include "platform/Pasteboard.h"

#include <gtest/gtest.h>
#include <X11/keysym.h>

using namespace qm;
using namespace qm::test;

namespace {

// Builds the citation both tests send. The article text has a double space and a line break, and
// kRendered repeats both, so whitespace that is collapsed or trimmed on the way shows up as a
// mismatch.
doctrine::CitationPayload roundTripPayload() {
    using namespace doctrine;
    // The values are positional, so their order has to follow the members of CitationPayload. The
    // edition and the regulation both carry the ID e2025, which ties the regulation to that
    // edition.
    return CitationPayload{1,
                           ContentUnitID(QStringLiteral("u1")),
                           QStringLiteral("제1조 교회는  예배한다.\n둘째 줄"),
                           Edition{EditionID(QStringLiteral("e2025")), QStringLiteral("2025판"), 2025,
                                   QStringLiteral("2026-04-30"), QStringLiteral("r7"), QStringLiteral("1.0.0")},
                           Regulation{RegulationID(QStringLiteral("reg")), EditionID(QStringLiteral("e2025")), QStringLiteral("교리"), {QStringLiteral("교리")}},
                           {HierarchyComponent{QStringLiteral("c1"), HierarchyKind::chapter, QStringLiteral("제1장")}},
                           OfficialSource{QStringLiteral("교리와 장정"), QStringLiteral("https://example.org/doctrine/2025")},
                           {}};
}

// The plain text expected from roundTripPayload(), six lines in all: two of article text, then
// edition, regulation, place in the hierarchy, and source title with its address. The revision r7,
// the date and 1.0.0 are not part of it. A change to the payload's visible values has to be made
// here too.
const QString kRendered = QStringLiteral(
    "제1조 교회는  예배한다.\n둘째 줄\n판본: 2025판\n규정: 교리\n위치: 제1장\n"
    "공식 출처: 교리와 장정 \u2014 https://example.org/doctrine/2025");

}  // namespace

TEST(DoctrineCitationRoundTrip, ACommittedCitationReplacesTheSelectionInTheTestHost) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    // Declared before the host and the automation objects, so it is destroyed after them and the
    // display stays locked until they are gone.
    DesktopLock lock;
    TestHost testHost;
    TestHostOptions options;
    options.text = QStringLiteral("앞 글 [바꿀 곳] 뒤 글");
    // Positions 4 to 10 cover the six UTF-16 units of "[바꿀 곳]", brackets included, with the end
    // exclusive. The spaces at 3 and 10 stay outside the selection and must survive the
    // replacement.
    options.selectFrom = 4;
    options.selectTo = 10;
    const auto error = testHost.start(options);
    ASSERT_FALSE(error) << error->toStdString();

    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::testHost());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 15s))
        << "the test host's window is not in the client list";

    auto pasteboard = makeQtPasteboard();
    auto document = std::make_shared<ScrivelDoctrineDocumentHost>(*setup.automation, [] { return false; });
    ScrivelDoctrineCitationHost host(
        document, [] { return false; }, ScrivelDoctrineCitationHost::plainFormatter,
        ScrivelDoctrineCitationHost::pasteboardCopyWriter(*pasteboard));

    // The result holds either a prepared citation or a failure. The assertion stops the test
    // before the ticket, target and preview are read from a citation that is not there.
    const doctrine::CitationPreparationResult prepared = qm::waitFor(host.prepare(roundTripPayload()));
    ASSERT_TRUE(prepared.preparedCitation())
        << (prepared.failure() ? prepared.failure()->message.toStdString() : std::string());
    EXPECT_EQ(prepared.preparedCitation()->target.kind, doctrine::CitationTargetKind::selectionReplacement);
    EXPECT_EQ(prepared.preparedCitation()->exactPreviewText(), kRendered);

    // Even a successful commit reports only that the text was sent, with a message asking the user
    // to check the document. The arrival is therefore proved separately, by reading the editor
    // back.
    const doctrine::CitationCommitResult committed = qm::waitFor(host.commit(prepared.preparedCitation()->ticket));
    EXPECT_EQ(committed, doctrine::CitationCommitResult::sentUnconfirmed(QStringLiteral("문서에서 삽입 결과를 확인해 주세요.")))
        << committed.failure.message.toStdString();

    const QString expected = QStringLiteral("앞 글 ") + kRendered + QStringLiteral(" 뒤 글");
    // On a timeout this can still return the last text read, so the comparison below is what
    // decides, and it prints the difference.
    const auto text = testHost.waitForEditorText([&](const QString& t) { return t == expected; });
    ASSERT_TRUE(text) << "the editor's text could not be read over AT-SPI";
    EXPECT_EQ(*text, expected);

    // The ticket was used up.
    EXPECT_EQ(qm::waitFor(host.commit(prepared.preparedCitation()->ticket)).failure.code,
              doctrine::CitationHostFailure::Code::contextChanged);
}

TEST(DoctrineCitationRoundTrip, ACitationArrivesInWriterAtTheCursorLineByLine) {
    if (const QString reason = desktopUnavailableReason(); !reason.isEmpty()) GTEST_SKIP() << reason.toStdString();
    if (!WriterUnderTest::installed()) GTEST_SKIP() << "LibreOffice Writer is not installed (scripts/install-deps.sh)";
    DesktopLock lock;
    WriterUnderTest writer;
    const auto writerError = writer.start();
    ASSERT_FALSE(writerError) << writerError->toStdString();
    ASSERT_TRUE(writer.activate());
    // The cursor on an empty paragraph between two of the user's own.
    ASSERT_TRUE(writer.type(QStringLiteral("Before.\n\nAfter.")));
    // Typing leaves the cursor at the end of "After.", the third paragraph. One step up puts it on
    // the empty second one.
    ASSERT_TRUE(writer.key(XK_Up));
    ASSERT_EQ(writer.waitForParagraphs([](const auto& ps) { return ps.size() == 3; }).size(), 3u);

    auto setup = HostAutomationSetup::linuxDesktop(ScrivelHostProfile::libreOfficeWriter());
    ASSERT_TRUE(setup.trust->isTrusted(false)) << "the accessibility bus is not enabled";
    ASSERT_TRUE(pumpUntil([&] { return setup.automation->scrivelTarget().has_value(); }, 30s))
        << "Writer's window is not in the client list";
    auto pasteboard = makeQtPasteboard();
    auto document = std::make_shared<ScrivelDoctrineDocumentHost>(*setup.automation, [] { return false; });
    ScrivelDoctrineCitationHost host(
        document, [] { return false; }, ScrivelDoctrineCitationHost::plainFormatter,
        ScrivelDoctrineCitationHost::pasteboardCopyWriter(*pasteboard));

    const doctrine::CitationPreparationResult prepared = qm::waitFor(host.prepare(roundTripPayload()));
    ASSERT_TRUE(prepared.preparedCitation())
        << (prepared.failure() ? prepared.failure()->message.toStdString() : std::string());
    // Nothing is selected in Writer, so the same payload is prepared as an insertion at the caret,
    // not as a replacement.
    EXPECT_EQ(prepared.preparedCitation()->target.kind, doctrine::CitationTargetKind::caretInsertion);
    const doctrine::CitationCommitResult committed = qm::waitFor(host.commit(prepared.preparedCitation()->ticket));
    EXPECT_EQ(committed, doctrine::CitationCommitResult::sentUnconfirmed(QStringLiteral("문서에서 삽입 결과를 확인해 주세요.")))
        << committed.failure.message.toStdString();

    QStringList expected{QStringLiteral("Before.")};
    // Each rendered line becomes a paragraph of its own, and the first fills the empty one: 1 + 6
    // + 1 gives eight paragraphs with no blank left over.
    expected << kRendered.split(QLatin1Char('\n')) << QStringLiteral("After.");
    // Comparing the whole list keeps the wait going while only some of the lines have arrived.
    const auto paragraphs = writer.waitForParagraphs([&](const auto& ps) {
        QStringList texts;
        for (const auto& p : ps) texts << p.text;
        return texts == expected;
    });
    QStringList texts;
    for (const auto& p : paragraphs) texts << p.text;
    EXPECT_EQ(texts, expected) << texts.join(QStringLiteral(" | ")).toStdString();
}
