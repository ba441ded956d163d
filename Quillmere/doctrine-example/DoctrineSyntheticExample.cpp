/*
 * Generates an invented corpus in code and supplies the source, store and host that let the reader
 * run on it. corpus() builds the ids of regulations, units, blocks and contents entries from year
 * and letter, while the crosswalk names its units by literal ids that have to match. The store
 * exchanges whole copies of the library under its lock. The host keeps no record of the tickets it
 * issues, so commit and cancel look nothing up.
 */
#include "doctrine-example/DoctrineSyntheticExample.h"

namespace doctrine {

const QString DoctrineSyntheticExampleData::sourceURL = QStringLiteral("https://doctrine-example.invalid/synthetic");
const QString DoctrineSyntheticExampleData::sourceTitle = QStringLiteral("합성 검증용 출처 · 공식 원문 아님");
const QString DoctrineSyntheticExampleData::packVersion = QStringLiteral("synthetic-only");
const QString DoctrineSyntheticExampleData::validationNotice =
    QStringLiteral("합성 검증 예시 · 실제 교리와 장정 원문이 아닙니다. 실제 문서·클립보드에 쓰지 않습니다.");

const QString SyntheticCitationHost::documentName = QStringLiteral("합성 검증용 가상 문서");
const QString SyntheticCitationHost::targetDescription = QStringLiteral("실제 문서에 적용하지 않는 미리보기입니다.");
const QString SyntheticCitationHost::replacedTextPreview = QStringLiteral("교체 범위의 합성 예시");
const QString SyntheticCitationHost::commitRefusal = QStringLiteral("합성 예시는 실제 문서에 쓰지 않습니다.");
const QString SyntheticCitationHost::copyRefusal = QStringLiteral("합성 예시는 실제 클립보드를 변경하지 않습니다.");

namespace {

SourcePosition syntheticPosition(const QString& locator, int64_t ordinal) {
    return SourcePosition{OfficialSource{DoctrineSyntheticExampleData::sourceTitle, DoctrineSyntheticExampleData::sourceURL},
                          locator, ordinal};
}

}  // namespace

DoctrineCorpus DoctrineSyntheticExampleData::corpus() {
    std::vector<Edition> editions;
    std::vector<Regulation> regulations;
    std::vector<ContentUnit> units;
    std::vector<TableOfContentsEntry> toc;
    // The edition year and the publication date are separate values: edition 2023 carries
    // 2024-05-28. The years also select texts and extra blocks below and recur in the crosswalk's
    // ids.
    const std::pair<int64_t, QString> years[] = {{2023, QStringLiteral("2024-05-28")},
                                                 {2025, QStringLiteral("2026-04-30")}};
    for (const auto& [year, published] : years) {
        const QString y = QString::number(year);
        editions.push_back(Edition{EditionID(QStringLiteral("synthetic.") + y), y + QStringLiteral("판 합성 예시"), year,
                                   published, QStringLiteral("synthetic"), packVersion});
    }
    for (const auto& [year, published] : years) {
        const QString y = QString::number(year);
        // Must be spelled as in the loop above, since regulations and units refer to their edition
        // by this id.
        const EditionID editionID(QStringLiteral("synthetic.") + y);
        for (const QString& letter : {QStringLiteral("A"), QStringLiteral("B")}) {
            const bool isA = letter == QLatin1String("A");
            // Shared by the unit, its contents entries and its blocks, except the second
            // paragraph. The ordinal starts again in each edition: 0 for A, 1 for B.
            const SourcePosition p =
                syntheticPosition(QStringLiteral("합성 규정 ") + letter + QStringLiteral(" / 제1조"), isA ? 0 : 1);
            // Ids grow by suffix: synthetic.2025.A for the regulation, synthetic.2025.A.article1
            // for its unit, synthetic.2025.A.article1.text for the first block.
            const QString regulationID = QStringLiteral("synthetic.") + y + QLatin1Char('.') + letter;
            const QString ruleTitle = QStringLiteral("검증용 규정 ") + letter;
            const QString articleTitle = isA ? QStringLiteral("제1조") : QStringLiteral("부칙 제1조");
            regulations.push_back(Regulation{RegulationID(regulationID), editionID, ruleTitle, {letter}});

            const QString unitID = regulationID + QStringLiteral(".article1");
            // Between the editions the text of a regulation changes in one phrase only, which
            // gives a comparison something to find.
            std::vector<ContentBlock> blocks{ContentBlock{
                ContentBlockID(unitID + QStringLiteral(".text")), ContentBlockKind::article,
                QStringLiteral("합성 검증 문장입니다. 실제 교리와 장정 조문이 아닙니다.\n") +
                    (year == 2023 ? QStringLiteral("이전 문장") : QStringLiteral("수정된 문장")) +
                    QStringLiteral(" · 규정 ") + letter,
                std::nullopt, std::nullopt, p}};
            // Only unit A of 2025 shows the other block kinds: it has four blocks, the remaining
            // three units one each.
            if (year == 2025 && isA) {
                // The double space and the line break belong to the example: the sentence itself
                // says that they are preserved.
                blocks.push_back(ContentBlock{
                    ContentBlockID(unitID + QStringLiteral(".paragraph")), ContentBlockKind::paragraph,
                    QStringLiteral("두 번째 합성 문단입니다. 공백  과\n줄바꿈을 보존합니다."), std::nullopt,
                    std::nullopt, syntheticPosition(QStringLiteral("합성 규정 A / 제1조 / 문단2"), 1)});
                blocks.push_back(ContentBlock{
                    ContentBlockID(unitID + QStringLiteral(".table")), ContentBlockKind::table, std::nullopt,
                    TableContent{{{TableCell{QStringLiteral("합성 머리글"), 2, 1, true},
                                   TableCell{QStringLiteral("두 열 병합"), 1, 2, true}},
                                  {TableCell{QStringLiteral("검색 표 값"), 1, 1, false},
                                   TableCell{QStringLiteral("다른 값"), 1, 1, false}}}},
                    std::nullopt, p});
                blocks.push_back(ContentBlock{
                    ContentBlockID(unitID + QStringLiteral(".image")), ContentBlockKind::image, std::nullopt,
                    std::nullopt,
                    ImageContent{QStringLiteral("synthetic-unavailable.png"), QStringLiteral("합성 이미지 가용 상태 검증"),
                                 QStringLiteral("별도 자료가 없는 경우의 정직한 표시")},
                    p});
            }
            // Goes with articleTitle above: B's article is titled as a supplementary provision, so
            // its kind has to be addendum.
            const HierarchyKind articleKind = isA ? HierarchyKind::article : HierarchyKind::addendum;
            // The path runs from the outer chapter to the article. Its component ids, such as
            // rule-A, carry no year and so are the same in both editions. blocks can be moved from
            // here, but unitID is still needed by the contents entries.
            units.push_back(ContentUnit{ContentUnitID(unitID),
                                        editionID,
                                        RegulationID(regulationID),
                                        {HierarchyComponent{QStringLiteral("rule-") + letter, HierarchyKind::chapter,
                                                            ruleTitle},
                                         HierarchyComponent{QStringLiteral("article1-") + letter, articleKind,
                                                            articleTitle}},
                                        std::move(blocks),
                                        p});
            // Two entries open the same unit, the rule title at depth 0 and the article title at
            // depth 1; the prefixes toc- and toc-child- keep their ids apart. In all, the loops
            // make four units and eight entries.
            toc.push_back(TableOfContentsEntry{QStringLiteral("toc-") + unitID, ruleTitle, 0, ContentUnitID(unitID), p});
            toc.push_back(
                TableOfContentsEntry{QStringLiteral("toc-child-") + unitID, articleTitle, 1, ContentUnitID(unitID), p});
        }
    }
    const SourcePosition evidencePosition = syntheticPosition(QStringLiteral("합성 규정 A / 제1조"), 0);
    // Links regulation A of 2023 to A of 2025 and says nothing about B. These ids are typed out,
    // so a change to the id scheme in the loops has to be repeated here.
    std::vector<EditionCrosswalk> crosswalks{EditionCrosswalk{
        CrosswalkID(QStringLiteral("synthetic-map")),
        EditionID(QStringLiteral("synthetic.2023")),
        EditionID(QStringLiteral("synthetic.2025")),
        {ContentUnitID(QStringLiteral("synthetic.2023.A.article1"))},
        {ContentUnitID(QStringLiteral("synthetic.2025.A.article1"))},
        ComparisonChangeSet{ComparisonChange::modified, ComparisonChange::moved, ComparisonChange::renumbered},
        CrosswalkReviewStatus::reviewed,
        {CrosswalkEvidence{evidencePosition, QStringLiteral("합성 예시의 대응 관계입니다. 실제 판본 비교 근거가 아닙니다.")}}}};
    return DoctrineCorpus(std::move(editions), std::move(regulations), std::move(units), std::move(toc),
                          std::move(crosswalks));
}

std::shared_ptr<InMemoryDoctrineDataSource> DoctrineSyntheticExampleData::dataSource() {
    DoctrineCorpus c = corpus();
    std::vector<EditionID> ids;
    // The ids are collected before the corpus is moved into the source, so the summary lists the
    // same editions.
    for (const auto& e : c.editions()) ids.push_back(e.id);
    return std::make_shared<InMemoryDoctrineDataSource>(std::move(c),
                                                        DoctrineDataPackSummary{packVersion, 1, std::move(ids)});
}

qm::Task<DoctrineUserLibraryState> DoctrineSyntheticLibraryStore::loadLibraryState() {
    DoctrineUserLibraryState copy;
    {
        // Held in an inner scope, so the lock is released before the coroutine hands over its
        // result.
        std::lock_guard guard(m_lock);
        copy = m_state;
    }
    co_return copy;
}

// Replaces the whole state without merging: of two saves, the later one wins.
qm::Task<void> DoctrineSyntheticLibraryStore::saveLibraryState(DoctrineUserLibraryState state) {
    std::lock_guard guard(m_lock);
    m_state = std::move(state);
    co_return;
}

// Issues a new ticket for each payload but does not remember it. If building the PreparedCitation
// throws the encoding error, the empty handler lets control fall through to the failed result at
// the end.
qm::Task<CitationPreparationResult> SyntheticCitationHost::prepare(CitationPayload payload) {
    CitationTargetDescription target{CitationTargetKind::selectionReplacement, documentName, targetDescription,
                                     replacedTextPreview};
    try {
        PreparedCitation prepared(CitationHostTicket::issue(), std::move(target), std::move(payload));
        co_return CitationPreparationResult::prepared(std::move(prepared));
    } catch (const CitationPayloadEncodingError&) {
    }
    // Text without a UTF-8 form has no fingerprint to prepare under.
    co_return CitationPreparationResult::failed(
        CitationHostFailure{CitationHostFailure::Code::payloadChanged, commitRefusal});
}

// Ignores its ticket: even one that prepare has just issued is refused.
qm::Task<CitationCommitResult> SyntheticCitationHost::commit(CitationHostTicket) {
    co_return CitationCommitResult::failedWith(CitationHostFailure{CitationHostFailure::Code::hostUnavailable, commitRefusal});
}

qm::Task<void> SyntheticCitationHost::cancel(CitationHostTicket) { co_return; }

qm::Task<CitationCopyResult> SyntheticCitationHost::copy(CitationPayload) {
    co_return CitationCopyResult::failedWith(CitationHostFailure{CitationHostFailure::Code::copyFailed, copyRefusal});
}

// Each example gets a store of its own, so two of them share no bookmarks.
DoctrineSyntheticExample::DoctrineSyntheticExample()
    : source(DoctrineSyntheticExampleData::dataSource()),
      store(std::make_shared<DoctrineSyntheticLibraryStore>()),
      host(std::make_shared<SyntheticCitationHost>()) {}

}  // namespace doctrine
