// The reader model's citations: the open unit, or one paragraph of it, as a plain-text payload.
// Tables, images and attachments are not carried; they are listed so the reader sees what is missing.
#include "doctrine-ui/DoctrineCitationFlow.h"
#include "doctrine-ui/DoctrineDisciplineModel.h"

#include <QPointer>
#include <QStringList>
#include <algorithm>

namespace doctrine {

const QString DoctrineDisciplineModel::excludedBlockReason = QStringLiteral("텍스트 인용에 포함되지 않음");

namespace {

// The name a left-out block is listed under; none for a text kind.
std::optional<QString> readerCitationExcludedName(ContentBlockKind kind) {
    switch (kind) {
    case ContentBlockKind::table: return QStringLiteral("표");
    case ContentBlockKind::image: return QStringLiteral("이미지");
    case ContentBlockKind::attachment: return QStringLiteral("첨부 자료");
    default: return std::nullopt;
    }
}

}  // namespace

// Yields nothing when no unit is open, when the unit's edition or regulation is not among the
// model's lists, or when the chosen blocks leave no text to quote. With selectedCitationBlockID
// set only that block is considered, otherwise the whole unit is.
std::optional<CitationPayload> DoctrineDisciplineModel::citationPayload() const {
    if (!currentUnit()) return std::nullopt;
    const ContentUnit& unit = *currentUnit();
    auto edition = std::find_if(editions().begin(), editions().end(),
                                [&](const Edition& e) { return e.id == unit.editionID; });
    if (edition == editions().end()) return std::nullopt;
    auto regulation = std::find_if(regulations().begin(), regulations().end(),
                                   [&](const Regulation& r) { return r.id == unit.regulationID; });
    if (regulation == regulations().end()) return std::nullopt;

    // These pointers lead into the open unit's own blocks, so they hold only while currentUnit
    // stays unchanged; this method never suspends in between.
    std::vector<const ContentBlock*> cited;
    for (const auto& block : unit.blocks)
        if (!selectedCitationBlockID() || block.id == *selectedCitationBlockID()) cited.push_back(&block);

    QStringList texts;
    std::vector<ExcludedCitationBlock> excluded;
    for (const ContentBlock* block : cited) {
        // The kind is tested before the text, so a table that also has rawText is listed as left
        // out instead of being quoted.
        if (auto name = readerCitationExcludedName(block->kind)) {
            excluded.push_back(ExcludedCitationBlock{block->id, block->kind, *name, excludedBlockReason});
        } else if (block->rawText) {
            texts << *block->rawText;
        }
    }
    const QString text = texts.join(QLatin1Char('\n'));
    // A selected id that matches no block, or one that names a table, ends here because nothing
    // was gathered. Past this line `cited` holds at least one block.
    if (text.isEmpty()) return std::nullopt;

    // Works on a copy, so the extra paragraph level for a selected block appears in the payload
    // and not in the open unit.
    std::vector<HierarchyComponent> hierarchy = unit.hierarchy;
    if (selectedCitationBlockID() && !cited.empty())
        hierarchy.push_back(HierarchyComponent{selectedCitationBlockID()->rawValue(), HierarchyKind::paragraph,
                                               cited.front()->sourcePosition.locator});
    const OfficialSource source = cited.empty() ? unit.sourcePosition.source : cited.front()->sourcePosition.source;
    return CitationPayload{CitationPayload::currentSchemaVersion,
                           unit.id,
                           text,
                           *edition,
                           *regulation,
                           std::move(hierarchy),
                           source,
                           std::move(excluded)};
}

// The selection must be stored before citationPayload() runs, since that method reads it from the
// model. The old citation is dismissed first, so it goes away even when the model is inactive or
// no payload can be built.
qm::Task<void> DoctrineDisciplineModel::prepareCitation(std::optional<ContentBlockID> blockID,
                                                        qm::CancellationToken cancellation) {
    dismissCitation();
    setSelectedCitationBlockID(blockID);
    if (!m_active) co_return;
    std::optional<CitationPayload> payload = citationPayload();
    if (!payload) co_return;
    QPointer<DoctrineCitationFlow> flow(m_citation);
    // A named task rather than a temporary inside the co_await expression; the note on
    // DoctrineOneShot::Awaiter gives the compiler reason. Nothing after the wait touches the
    // model.
    auto preparing = flow->prepare(std::move(*payload), std::move(cancellation));
    co_await std::move(preparing);
}

}  // namespace doctrine
