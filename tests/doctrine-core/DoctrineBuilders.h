/*
 * Inline functions turn short strings and numbers into corpus values, wrapping raw strings in ID
 * types and filling the remaining fields with fixed defaults. Parts refer to one another by ID
 * alone, and nothing here checks that an ID exists or is unique, so a test can build broken
 * corpora as easily as sound ones. The PrintTo overloads at the end let GoogleTest show these
 * values as text when a comparison fails.
 */
#pragma once
// Small hand-made corpora for the doctrine tests: every value is spelled out here, so a
// test's expectation never comes from the code under test.
#include "doctrine-core/CorpusValidationIssue.h"
#include "doctrine-core/DoctrineCorpus.h"
#include "doctrine-core/TextOffsetRange.h"

#include <QString>
#include <ostream>
#include <vector>

namespace doctrine::test {

// The other builders pass their own ID as the locator, so a position can be traced to the item
// that holds it.
inline SourcePosition pos(const QString& locator = QStringLiteral("제1조"), int64_t ordinal = 1) {
    return SourcePosition{OfficialSource{QStringLiteral("교리와 장정"), QStringLiteral("https://example.org/doctrine")},
                          locator, ordinal};
}

// The label is derived from the ID: edition("2024") is labelled "2024 판". The values are filled in
// by position, and the last three are all strings, so swapping them would still compile.
inline Edition edition(const QString& id, int64_t year = 2024) {
    return Edition{EditionID(id), id + QStringLiteral(" 판"), year, QStringLiteral("2024-05-28"), QStringLiteral("r1"),
                   QStringLiteral("1.0.0")};
}

inline Regulation regulation(const QString& id, const QString& editionID, const QString& name = QStringLiteral("규정")) {
    return Regulation{RegulationID(id), EditionID(editionID), name, {QStringLiteral("교리")}};
}

// Table and image stay empty whatever kind is passed, so giving a table or image kind here yields
// a block without its content.
inline ContentBlock textBlock(const QString& id, const QString& text, ContentBlockKind kind = ContentBlockKind::paragraph) {
    return ContentBlock{ContentBlockID(id), kind, text, std::nullopt, std::nullopt, pos(id, 10)};
}

inline TableCell cell(const QString& text, int64_t rowSpan = 1, int64_t columnSpan = 1, bool header = false) {
    return TableCell{text, rowSpan, columnSpan, header};
}

// The text is separate from the cells and stays absent unless given; it is not derived from the
// rows.
inline ContentBlock tableBlock(const QString& id, std::vector<std::vector<TableCell>> rows,
                               std::optional<QString> text = std::nullopt) {
    return ContentBlock{ContentBlockID(id), ContentBlockKind::table, std::move(text), TableContent{std::move(rows)},
                        std::nullopt, pos(id, 20)};
}

// The path is only stored, so no such file needs to exist.
inline ContentBlock imageBlock(const QString& id, const QString& alt, std::optional<QString> caption = std::nullopt,
                               const QString& path = QStringLiteral("assets/figure.png")) {
    return ContentBlock{ContentBlockID(id), ContentBlockKind::image, std::nullopt, std::nullopt,
                        ImageContent{path, alt, std::move(caption)}, pos(id, 30)};
}

inline ContentUnit unit(const QString& id, const QString& editionID, const QString& regulationID,
                        std::vector<ContentBlock> blocks = {}, std::vector<HierarchyComponent> hierarchy = {}) {
    return ContentUnit{ContentUnitID(id), EditionID(editionID), RegulationID(regulationID), std::move(hierarchy),
                       std::move(blocks), pos(id, 2)};
}

inline TableOfContentsEntry toc(const QString& id, const QString& unitID, int64_t depth = 0) {
    return TableOfContentsEntry{id, id + QStringLiteral(" 제목"), depth, ContentUnitID(unitID), pos(id, 3)};
}

// Unless told otherwise, a crosswalk still awaits review and has no evidence, so a test of a
// reviewed one has to pass both.
inline EditionCrosswalk crosswalk(const QString& id, const QString& from, const QString& to,
                                  std::vector<QString> sourceUnits, std::vector<QString> targetUnits,
                                  ComparisonChangeSet changes,
                                  CrosswalkReviewStatus status = CrosswalkReviewStatus::reviewRequired,
                                  std::vector<CrosswalkEvidence> evidence = {}) {
    // Order and repeats of the given unit IDs are kept.
    std::vector<ContentUnitID> s, t;
    for (const auto& x : sourceUnits) s.emplace_back(x);
    for (const auto& x : targetUnits) t.emplace_back(x);
    return EditionCrosswalk{CrosswalkID(id), EditionID(from), EditionID(to), std::move(s), std::move(t), changes,
                            status, std::move(evidence)};
}

inline CrosswalkEvidence evidence(const QString& note = QStringLiteral("대조표")) { return CrosswalkEvidence{pos(), note}; }

}  // namespace doctrine::test

// Readable failures.
#include "TestSupport.h"  // PrintTo for QString
// GoogleTest finds PrintTo through the namespace of the argument's type, so this one is global
// like QByteArray, and those below sit in doctrine.
inline void PrintTo(const QByteArray& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
namespace doctrine {
// One template serves every ID type, whatever its tag.
template <class Tag> void PrintTo(const DoctrineIdentifier<Tag>& id, std::ostream* os) {
    *os << "ID(\"" << id.rawValue().toStdString() << "\")";
}
// The second number is a length, not an end: {3, 5} covers offsets 3 to 7.
inline void PrintTo(const TextOffsetRange& r, std::ostream* os) { *os << '{' << r.location << ", " << r.length << '}'; }
inline void PrintTo(const CorpusValidationIssue& i, std::ostream* os) { *os << i.what(); }
}  // namespace doctrine
