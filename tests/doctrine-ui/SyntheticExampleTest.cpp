// The synthetic example: its invented corpus as tabled, its in-memory library and a citation
// that is previewed but never written anywhere.
#include "DoctrineReaderDoubles.h"
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"
#include "platform/testing/FakeClock.h"

#include <gtest/gtest.h>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// Checks the in-memory example from its data up to the citation a reader would see. The corpus is
// compared with literal values, then the data source and the library store are driven through load
// and save, and last a reader model built on the example's source, store and host previews a
// citation, copies it and applies it. Asynchronous calls are run to their end with qm::waitFor, so
// each check sees the settled state. The two helpers find a unit by its ID and reduce blocks to
// their IDs, which lets block order be compared as one list.
const ContentUnit* syntheticUnit(const DoctrineCorpus& c, const QString& id) { return c.unit(ContentUnitID(id)); }

QStringList syntheticIDs(const std::vector<ContentBlock>& blocks) {
    QStringList ids;
    for (const auto& b : blocks) ids << b.id.rawValue();
    return ids;
}

// The first four lines are the bodies of the text and paragraph blocks, joined by a single
// newline, with the double space and the inner line break kept as in the raw text. The table and
// the image give no body lines and are named in the last line instead. The text is compared
// exactly, so a change in any label or separator breaks the last test.
const QString kSyntheticWholeUnitCitation = QStringLiteral(
    "합성 검증 문장입니다. 실제 교리와 장정 조문이 아닙니다.\n"
    "수정된 문장 · 규정 A\n"
    "두 번째 합성 문단입니다. 공백  과\n"
    "줄바꿈을 보존합니다.\n"
    "판본: 2025판 합성 예시\n"
    "규정: 검증용 규정 A\n"
    "위치: 검증용 규정 A \u203A 제1조\n"
    "공식 출처: 합성 검증용 출처 · 공식 원문 아님 \u2014 https://doctrine-example.invalid/synthetic\n"
    "인용 제외: 표 (텍스트 인용에 포함되지 않음), 이미지 (텍스트 인용에 포함되지 않음)");

}  // namespace

TEST(SyntheticExample, TheCorpusIsTheTabledOne) {
    const DoctrineCorpus c = DoctrineSyntheticExampleData::corpus();
    // Asserted rather than expected, because the next lines index editions 0 and 1 and must not
    // run on a shorter list.
    ASSERT_EQ(c.editions().size(), 2u);
    EXPECT_EQ(c.editions()[0].id.rawValue(), QStringLiteral("synthetic.2023"));
    EXPECT_EQ(c.editions()[1].displayName, QStringLiteral("2025판 합성 예시"));
    EXPECT_EQ(c.editions()[1].officialWebPublicationDate, QStringLiteral("2026-04-30"));
    EXPECT_EQ(c.regulations().size(), 4u);
    EXPECT_EQ(c.regulations()[3].id.rawValue(), QStringLiteral("synthetic.2025.B"));
    ASSERT_EQ(c.units().size(), 4u);
    EXPECT_EQ(c.tableOfContents().size(), 8u);
    ASSERT_EQ(c.crosswalks().size(), 1u);
    EXPECT_TRUE(CorpusValidator::issues(c).empty());

    // Units run by edition first and by regulation within it: both 2023 units come before the 2025
    // ones.
    const QStringList unitOrder{c.units()[0].id.rawValue(), c.units()[1].id.rawValue(), c.units()[2].id.rawValue(),
                                c.units()[3].id.rawValue()};
    EXPECT_EQ(unitOrder, (QStringList{"synthetic.2023.A.article1", "synthetic.2023.B.article1",
                                      "synthetic.2025.A.article1", "synthetic.2025.B.article1"}));

    const ContentUnit* a2025 = syntheticUnit(c, QStringLiteral("synthetic.2025.A.article1"));
    ASSERT_TRUE(a2025);
    EXPECT_EQ(syntheticIDs(a2025->blocks),
              (QStringList{"synthetic.2025.A.article1.text", "synthetic.2025.A.article1.paragraph",
                           "synthetic.2025.A.article1.table", "synthetic.2025.A.article1.image"}));
    // The two spaces and the newline show that the raw text is kept unnormalised; the citation
    // text above depends on the same characters.
    EXPECT_EQ(*a2025->blocks[1].rawText, QStringLiteral("두 번째 합성 문단입니다. 공백  과\n줄바꿈을 보존합니다."));
    EXPECT_EQ(a2025->blocks[1].sourcePosition.locator, QStringLiteral("합성 규정 A / 제1조 / 문단2"));
    const auto& rows = a2025->blocks[2].table->rows;
    ASSERT_EQ(rows.size(), 2u);
    // After the text come the rows spanned, then the columns spanned: the next cell, whose text
    // says that two columns are merged, has 1, 2. The last value is true for these two cells of
    // the top row and false for the plain value below them.
    EXPECT_EQ(rows[0][0], (TableCell{QStringLiteral("합성 머리글"), 2, 1, true}));
    EXPECT_EQ(rows[0][1], (TableCell{QStringLiteral("두 열 병합"), 1, 2, true}));
    EXPECT_EQ(rows[1][1], (TableCell{QStringLiteral("다른 값"), 1, 1, false}));
    EXPECT_EQ(a2025->blocks[3].image->resourcePath, QStringLiteral("synthetic-unavailable.png"));

    const ContentUnit* b2023 = syntheticUnit(c, QStringLiteral("synthetic.2023.B.article1"));
    ASSERT_TRUE(b2023);
    EXPECT_EQ(b2023->blocks.size(), 1u);
    EXPECT_EQ(*b2023->blocks[0].rawText,
              QStringLiteral("합성 검증 문장입니다. 실제 교리와 장정 조문이 아닙니다.\n이전 문장 · 규정 B"));
    EXPECT_EQ(b2023->hierarchy[1].kind, HierarchyKind::addendum);
    EXPECT_EQ(b2023->hierarchy[1].displayTitle, QStringLiteral("부칙 제1조"));
    EXPECT_EQ(b2023->sourcePosition.ordinal, 1);
    // There are eight entries for four units, and index 3 (2 * 1 + 1) is the child entry of the
    // unit at index 1.
    EXPECT_EQ(c.tableOfContents()[3].id, QStringLiteral("toc-child-synthetic.2023.B.article1"));
    EXPECT_EQ(c.crosswalks()[0].changes,
              (ComparisonChangeSet{ComparisonChange::modified, ComparisonChange::moved, ComparisonChange::renumbered}));
    EXPECT_EQ(c.crosswalks()[0].evidence[0].note,
              QStringLiteral("합성 예시의 대응 관계입니다. 실제 판본 비교 근거가 아닙니다."));
}

TEST(SyntheticExample, TheSourceIsReadyWithTheSyntheticSummaryAndTheStoreStartsEmpty) {
    auto source = DoctrineSyntheticExampleData::dataSource();
    // Read before load() to pin that creating the source loads nothing by itself.
    EXPECT_EQ(qm::waitFor(source->loadState()).kind, DoctrineDataLoadState::Kind::notLoaded);
    qm::waitFor(source->load());
    const DoctrineDataLoadState state = qm::waitFor(source->loadState());
    ASSERT_EQ(state.kind, DoctrineDataLoadState::Kind::ready);
    EXPECT_EQ(*state.summary, (DoctrineDataPackSummary{QStringLiteral("synthetic-only"), 1, {EditionID(QStringLiteral("synthetic.2023")), EditionID(QStringLiteral("synthetic.2025"))}}));

    DoctrineSyntheticLibraryStore store;
    EXPECT_EQ(qm::waitFor(store.loadLibraryState()), DoctrineUserLibraryState{});
    DoctrineUserLibraryState saved;
    saved.bookmarks.push_back(DoctrineBookmark{BookmarkID(QStringLiteral("B")), EditionID(QStringLiteral("synthetic.2025")),
                                               RegulationID(QStringLiteral("synthetic.2025.A")),
                                               ContentUnitID(QStringLiteral("synthetic.2025.A.article1")),
                                               QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)});
    qm::waitFor(store.saveLibraryState(saved));
    EXPECT_EQ(qm::waitFor(store.loadLibraryState()), saved);
    // A second store does not see what the first one saved, so the state belongs to the instance
    // and is not shared between stores.
    EXPECT_EQ(qm::waitFor(DoctrineSyntheticLibraryStore().loadLibraryState()), DoctrineUserLibraryState{});
}

TEST(SyntheticExample, CitingPreviewsAReplacementAndNeitherWritesNorCopies) {
    DoctrineSyntheticExample example;
    DoctrineDisciplineModel model(example.source, example.store, example.host, std::make_shared<qm::FakeClock>(),
                                  std::make_shared<SteppedSleeper>());
    qm::waitFor(model.load());
    ASSERT_TRUE(model.currentUnit());
    // No unit was chosen, yet the 2025 one is open after loading, although the corpus lists the
    // 2023 units first.
    EXPECT_EQ(model.currentUnit()->id.rawValue(), QStringLiteral("synthetic.2025.A.article1"));
    const auto payload = model.citationPayload();
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->renderedText(), kSyntheticWholeUnitCitation);

    // No paragraph is given, so the whole unit is cited: the preview text checked below equals
    // that of citationPayload().
    qm::waitFor(model.prepareCitation(std::nullopt));
    DoctrineCitationFlow& flow = model.citation();
    ASSERT_EQ(flow.phase(), DoctrineCitationPhase::preview);
    EXPECT_EQ(flow.preview()->target,
              (CitationTargetDescription{CitationTargetKind::selectionReplacement, QStringLiteral("합성 검증용 가상 문서"),
                                         QStringLiteral("실제 문서에 적용하지 않는 미리보기입니다."),
                                         QStringLiteral("교체 범위의 합성 예시")}));
    EXPECT_EQ(flow.preview()->exactPreviewText(), kSyntheticWholeUnitCitation);

    // Copying only sets a message and does not use up the preview; apply() still runs afterwards.
    qm::waitFor(flow.copy(*flow.payload()));
    EXPECT_EQ(flow.message(), OptionalText(QStringLiteral("합성 예시는 실제 클립보드를 변경하지 않습니다.")));
    qm::waitFor(flow.apply());
    EXPECT_EQ(flow.phase(), DoctrineCitationPhase::finished);
    // The refused write still ends the flow as finished. The message is a general failure sentence
    // followed by the reason that the example does not write to real documents, and the user is
    // not asked to inspect the document.
    EXPECT_EQ(flow.message(),
              OptionalText(QStringLiteral("인용을 적용하지 못했습니다. 합성 예시는 실제 문서에 쓰지 않습니다.")));
    EXPECT_FALSE(flow.needsDocumentInspection());
}
