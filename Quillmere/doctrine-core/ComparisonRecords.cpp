// Crosswalk records, their JSON, and the assembly of comparison results.
#include "doctrine-core/DoctrineComparisonResult.h"

#include "doctrine-core/GraphemeWalker.h"
#include "foundation/Text.h"

#include <unicode/utf16.h>

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonValue;

// ComparisonChange

QString rawValue(ComparisonChange c) {
    // The switch has no default, which lets a compiler warn about an enumerator without a name. A
    // value outside the enum falls through to the null string below.
    switch (c) {
    case ComparisonChange::modified: return QStringLiteral("modified");
    case ComparisonChange::added: return QStringLiteral("added");
    case ComparisonChange::deleted: return QStringLiteral("deleted");
    case ComparisonChange::moved: return QStringLiteral("moved");
    case ComparisonChange::renumbered: return QStringLiteral("renumbered");
    case ComparisonChange::split: return QStringLiteral("split");
    case ComparisonChange::merged: return QStringLiteral("merged");
    case ComparisonChange::reviewRequired: return QStringLiteral("reviewRequired");
    }
    return {};
}

// Searches by calling rawValue on each known kind, so the names are spelled in one place. An
// unknown name gives nullopt.
std::optional<ComparisonChange> comparisonChangeFromRaw(const QString& raw) {
    for (ComparisonChange c : allComparisonChanges)
        if (rawValue(c) == raw) return c;
    return std::nullopt;
}

// Goes through allComparisonChanges rather than through the bits, which makes the order fixed and
// independent of the order of insertion.
std::vector<ComparisonChange> ComparisonChangeSet::members() const {
    std::vector<ComparisonChange> out;
    for (ComparisonChange c : allComparisonChanges)
        if (contains(c)) out.push_back(c);
    return out;
}

// CrosswalkReviewStatus

QString rawValue(CrosswalkReviewStatus s) {
    // Anything but reviewed is written as reviewRequired, so an unexpected value falls on the side
    // that still asks for a review.
    return s == CrosswalkReviewStatus::reviewed ? QStringLiteral("reviewed") : QStringLiteral("reviewRequired");
}

std::optional<CrosswalkReviewStatus> crosswalkReviewStatusFromRaw(const QString& raw) {
    if (raw == QLatin1String("reviewed")) return CrosswalkReviewStatus::reviewed;
    if (raw == QLatin1String("reviewRequired")) return CrosswalkReviewStatus::reviewRequired;
    return std::nullopt;
}

namespace detail {

// Collects the array into a set, so repeats collapse and the order in the file is lost. The names
// "moved", "added", "moved" give the bits 8 | 2 = 10, which encodeChanges writes back as "added",
// "moved".
ComparisonChangeSet decodeChanges(const JsonNode& node) {
    ComparisonChangeSet set;
    for (const auto& e : node.elements()) set.insert(decodeRaw(e, &comparisonChangeFromRaw, "comparison change"));
    return set;
}

// Writes the names in declaration order, so equal sets give equal arrays.
JsonValue encodeChanges(const ComparisonChangeSet& changes) {
    return encodeArray(changes.members(), [](ComparisonChange c) { return JsonValue::string(rawValue(c)); });
}

// Shared by EditionCrosswalk and DoctrineComparisonResult, so both read the status by the same
// rule.
CrosswalkReviewStatus decodeReviewStatus(const JsonNode& node) {
    return decodeRaw(node, &crosswalkReviewStatusFromRaw, "review status");
}

}  // namespace detail

// CrosswalkEvidence

bool CrosswalkEvidence::operator==(const CrosswalkEvidence& o) const {
    return sourcePosition == o.sourcePosition && same(note, o.note);
}

// Uses the two fields of operator==, so equal evidence gets an equal hash.
size_t qHash(const CrosswalkEvidence& v, size_t seed) {
    return Hasher(seed).add(v.sourcePosition).add(v.note).value();
}

CrosswalkEvidence CrosswalkEvidence::fromJson(const JsonNode& n) {
    return CrosswalkEvidence{SourcePosition::fromJson(n[QStringLiteral("sourcePosition")]),
                             n[QStringLiteral("note")].toString()};
}

JsonValue CrosswalkEvidence::toJson() const {
    return JsonValue::object({{QStringLiteral("sourcePosition"), sourcePosition.toJson()},
                              {QStringLiteral("note"), JsonValue::string(note)}});
}

// EditionCrosswalk

namespace {
// These helpers keep the element conversions in one place for the crosswalk and the comparison
// result, which write units and evidence in the same shape.
std::vector<ContentUnitID> decodeUnitIDs(const JsonNode& n) {
    return detail::decodeArray<ContentUnitID>(n, &ContentUnitID::fromJson);
}
JsonValue encodeUnitIDs(const std::vector<ContentUnitID>& ids) {
    return detail::encodeArray(ids, [](const ContentUnitID& id) { return id.toJson(); });
}
JsonValue encodeEvidence(const std::vector<CrosswalkEvidence>& evidence) {
    return detail::encodeArray(evidence, [](const CrosswalkEvidence& e) { return e.toJson(); });
}
JsonValue encodeUnits(const std::vector<ContentUnit>& units) {
    return detail::encodeArray(units, [](const ContentUnit& u) { return u.toJson(); });
}
}  // namespace

// The unit IDs and the evidence are ordered vectors, so the same entries in another order make two
// crosswalks unequal. The changes are a set and compare without order.
bool EditionCrosswalk::operator==(const EditionCrosswalk& o) const {
    return id == o.id && sourceEditionID == o.sourceEditionID && targetEditionID == o.targetEditionID &&
           sourceUnitIDs == o.sourceUnitIDs && targetUnitIDs == o.targetUnitIDs && changes == o.changes &&
           reviewStatus == o.reviewStatus && evidence == o.evidence;
}

size_t qHash(const EditionCrosswalk& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.sourceEditionID).add(v.targetEditionID).add(v.sourceUnitIDs).add(v.targetUnitIDs).add(v.changes).add(v.reviewStatus).add(v.evidence).value();
}

EditionCrosswalk EditionCrosswalk::fromJson(const JsonNode& n) {
    // Values go to members by position. The source and target entries share their types, so
    // exchanging them would compile and silently reverse the direction of the crosswalk.
    return EditionCrosswalk{CrosswalkID::fromJson(n[QStringLiteral("id")]),
                            EditionID::fromJson(n[QStringLiteral("sourceEditionID")]),
                            EditionID::fromJson(n[QStringLiteral("targetEditionID")]),
                            decodeUnitIDs(n[QStringLiteral("sourceUnitIDs")]),
                            decodeUnitIDs(n[QStringLiteral("targetUnitIDs")]),
                            detail::decodeChanges(n[QStringLiteral("changes")]),
                            detail::decodeReviewStatus(n[QStringLiteral("reviewStatus")]),
                            detail::decodeArray<CrosswalkEvidence>(n[QStringLiteral("evidence")], &CrosswalkEvidence::fromJson)};
}

JsonValue EditionCrosswalk::toJson() const {
    // The status is written as it stands, and reviewRequired is not added to the changes here.
    // That happens when a DoctrineComparisonResult is constructed from the crosswalk.
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("sourceEditionID"), sourceEditionID.toJson()},
                              {QStringLiteral("targetEditionID"), targetEditionID.toJson()},
                              {QStringLiteral("sourceUnitIDs"), encodeUnitIDs(sourceUnitIDs)},
                              {QStringLiteral("targetUnitIDs"), encodeUnitIDs(targetUnitIDs)},
                              {QStringLiteral("changes"), detail::encodeChanges(changes)},
                              {QStringLiteral("reviewStatus"), JsonValue::string(rawValue(reviewStatus))},
                              {QStringLiteral("evidence"), encodeEvidence(evidence)}});
}

// DoctrineComparisonResult

DoctrineComparisonResult::DoctrineComparisonResult(const EditionCrosswalk& crosswalk, std::vector<ContentUnit> source,
                                                   std::vector<ContentUnit> target)
    : id(crosswalk.id), sourceUnits(std::move(source)), targetUnits(std::move(target)), changes(crosswalk.changes),
      reviewStatus(crosswalk.reviewStatus), evidence(crosswalk.evidence) {
    // The member changes is a copy, so the adjustments here do not touch the crosswalk. A status
    // of reviewRequired is mirrored into the set so that code looking at the changes alone also
    // sees it.
    if (reviewStatus == CrosswalkReviewStatus::reviewRequired) changes.insert(ComparisonChange::reviewRequired);
    // Drops modified when the two sides differ in nothing but whitespace or canonically equivalent
    // Unicode spelling. "a  b" and "a" newline "b" both normalise to "a b", so that pair loses the
    // flag. The flag is only ever removed here, never added, and the other changes stay. The
    // initialisers have moved the arguments away, so the member vectors must be used.
    if (changes.contains(ComparisonChange::modified) &&
        qm::text::canonicallyEqual(whitespaceNormalizedText(sourceUnits), whitespaceNormalizedText(targetUnits)))
        changes.remove(ComparisonChange::modified);
}

// Reduces a list of units to one line of text for comparison. It first joins the text of the
// blocks with spaces, then collapses whitespace runs to one space and trims both ends. Block and
// unit boundaries thus count as whitespace: blocks "a" and "b" give the same result as a single
// block "a b".
QString DoctrineComparisonResult::whitespaceNormalizedText(const std::vector<ContentUnit>& units) {
    QString joined;
    bool first = true;
    // Puts a separator before each piece but the first, so words from neighbouring blocks or cells
    // do not fuse. Empty pieces may leave doubled spaces, which the second pass removes.
    auto take = [&](const QString& text) {
        if (!first) joined += QChar(u' ');
        joined += text;
        first = false;
    };
    for (const auto& unit : units) {
        for (const auto& block : unit.blocks) {
            // One payload is used per block, with rawText ahead of the table and the table ahead
            // of the image. A block with rawText and a table contributes the rawText alone. The
            // test is for presence, so an empty rawText also hides the others.
            if (block.rawText) {
                take(*block.rawText);
            } else if (block.table) {
                for (const auto& row : block.table->rows)
                    for (const auto& cell : row) take(cell.rawText);
            } else if (block.image) {
                // Images take part through their words only. A different resource path does not
                // show in this text, nor do the spans and header flags of table cells.
                take(block.image->alternativeText);
                if (block.image->caption) take(*block.image->caption);
            }
        }
    }
    // Split at every cluster whose first scalar is White_Space; empty pieces drop out.
    QString out;
    out.reserve(joined.size());
    // A space is owed rather than written at once, so a run of whitespace yields one space and a
    // trailing run yields none.
    bool pendingSpace = false;
    detail::GraphemeWalker walker(joined);
    // Advances by whole grapheme clusters, with the end of one cluster becoming the start of the
    // next, so combined characters are copied intact.
    for (qsizetype pos = 0; pos < joined.size();) {
        const qsizetype end = walker.next(pos);
        // Takes the cluster's first scalar, joining a surrogate pair when there is one. The bounds
        // check covers a lone high surrogate at the end of the text, which is then tested as it
        // is.
        char32_t c = joined[pos].unicode();
        if (QChar::isHighSurrogate(c) && pos + 1 < joined.size() && joined[pos + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(joined[pos], joined[pos + 1]);
        // A cluster that starts with whitespace is dropped whole, along with marks attached to it.
        // While out is empty no space is owed, which trims the front: space, "a", two spaces, "b",
        // space becomes "a b".
        if (qm::text::isUnicodeWhitespace(c)) {
            pendingSpace = !out.isEmpty();
        } else {
            if (pendingSpace) out += QChar(u' ');
            pendingSpace = false;
            out += QStringView(joined).mid(pos, end - pos);
        }
        pos = end;
    }
    return out;
}

// The changes compared here are the adjusted ones, so a result can differ from another built from
// the same crosswalk if its units differ.
bool DoctrineComparisonResult::operator==(const DoctrineComparisonResult& o) const {
    return id == o.id && sourceUnits == o.sourceUnits && targetUnits == o.targetUnits && changes == o.changes &&
           reviewStatus == o.reviewStatus && evidence == o.evidence;
}

size_t qHash(const DoctrineComparisonResult& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.sourceUnits).add(v.targetUnits).add(v.changes).add(v.reviewStatus).add(v.evidence).value();
}

DoctrineComparisonResult DoctrineComparisonResult::fromJson(const JsonNode& n) {
    // Fills a default-constructed result field by field and does not go through the crosswalk
    // constructor. The stored changes are therefore taken as they are: reviewRequired is not added
    // from the status, and modified is not tested against the units again.
    DoctrineComparisonResult r;
    r.id = CrosswalkID::fromJson(n[QStringLiteral("id")]);
    r.sourceUnits = detail::decodeArray<ContentUnit>(n[QStringLiteral("sourceUnits")], &ContentUnit::fromJson);
    r.targetUnits = detail::decodeArray<ContentUnit>(n[QStringLiteral("targetUnits")], &ContentUnit::fromJson);
    r.changes = detail::decodeChanges(n[QStringLiteral("changes")]);
    r.reviewStatus = detail::decodeReviewStatus(n[QStringLiteral("reviewStatus")]);
    r.evidence = detail::decodeArray<CrosswalkEvidence>(n[QStringLiteral("evidence")], &CrosswalkEvidence::fromJson);
    return r;
}

// Writes the units in full, not just their IDs as EditionCrosswalk does, so the result can be read
// back without looking them up. The edition IDs of the crosswalk are not part of it.
JsonValue DoctrineComparisonResult::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("sourceUnits"), encodeUnits(sourceUnits)},
                              {QStringLiteral("targetUnits"), encodeUnits(targetUnits)},
                              {QStringLiteral("changes"), detail::encodeChanges(changes)},
                              {QStringLiteral("reviewStatus"), JsonValue::string(rawValue(reviewStatus))},
                              {QStringLiteral("evidence"), encodeEvidence(evidence)}});
}

}  // namespace doctrine
