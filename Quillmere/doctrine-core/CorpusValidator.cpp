/*
 * Cross-checks the records of a corpus by ID and returns what does not fit, and defines how a
 * finding is compared, hashed, named and carried through JSON. The validator first builds a set of
 * edition IDs and maps of units and regulations, because the later passes resolve references
 * through them. It then goes through repeated IDs, regulations, units with their blocks, table of
 * contents and crosswalks, appending to one list. A finding composes its what() text on
 * construction, whether it was made here or decoded.
 */
#include "doctrine-core/CorpusValidator.h"

#include "foundation/Text.h"

#include <QHash>
#include <QSet>

namespace doctrine {

using Code = CorpusValidationIssue::Code;

namespace {

// Appends one issue for every record whose ID repeats an earlier one.
template <class T, class IdOf>
void reportDuplicates(const std::vector<T>& records, IdOf idOf, Code code, const char* message,
                      std::vector<CorpusValidationIssue>& out) {
    // Holds normalised IDs, because QString compares code units: "é" as one character and as "e"
    // plus a combining accent would otherwise pass as two IDs. The issue still carries the
    // spelling found in the record. Three records sharing an ID give two issues, since the first
    // is not reported.
    QSet<QString> seen;
    for (const auto& r : records) {
        const QString& raw = idOf(r);
        const QString key = detail::isCertainlyNfc(raw) ? raw : qm::text::nfc(raw);
        if (seen.contains(key)) out.emplace_back(code, raw, QString::fromLatin1(message));
        else seen.insert(key);
    }
}

}  // namespace

std::vector<CorpusValidationIssue> CorpusValidator::issues(const DoctrineCorpus& corpus) {
    std::vector<CorpusValidationIssue> out;
    auto issue = [&out](Code code, const QString& path, const char* message) {
        out.emplace_back(code, path, QString::fromLatin1(message));
    };

    // A set is enough here, as later passes ask just whether an edition exists, not what it holds.
    QSet<EditionID> editionIDs;
    for (const auto& e : corpus.editions()) editionIDs.insert(e.id);
    // The first unit and the first regulation of each ID decide the lookups below.
    QHash<ContentUnitID, const ContentUnit*> firstUnit;
    // QHash::insert replaces an existing value, so without the contains test the last unit of a
    // repeated ID would win. The map holds pointers to the units, which must stay in place until
    // the check ends.
    for (const auto& u : corpus.units())
        if (!firstUnit.contains(u.id)) firstUnit.insert(u.id, &u);
    QHash<RegulationID, const Regulation*> firstRegulation;
    for (const auto& r : corpus.regulations())
        if (!firstRegulation.contains(r.id)) firstRegulation.insert(r.id, &r);

    reportDuplicates(
        corpus.editions(), [](const Edition& e) -> const QString& { return e.id.rawValue(); },
        Code::duplicateEditionID, "Duplicate edition ID.", out);
    reportDuplicates(
        corpus.regulations(), [](const Regulation& r) -> const QString& { return r.id.rawValue(); },
        Code::duplicateRegulationID, "Duplicate regulation ID.", out);
    reportDuplicates(
        corpus.units(), [](const ContentUnit& u) -> const QString& { return u.id.rawValue(); },
        Code::duplicateUnitID, "Duplicate unit ID.", out);
    reportDuplicates(
        corpus.tableOfContents(), [](const TableOfContentsEntry& e) -> const QString& { return e.id; },
        Code::duplicateTOCID, "Duplicate TOC ID.", out);
    reportDuplicates(
        corpus.crosswalks(), [](const EditionCrosswalk& c) -> const QString& { return c.id.rawValue(); },
        Code::duplicateCrosswalkID, "Duplicate crosswalk ID.", out);

    for (const auto& r : corpus.regulations())
        if (!editionIDs.contains(r.editionID))
            issue(Code::missingEdition, r.id.rawValue(), "Regulation refers to a missing edition.");

    // Declared outside the unit loop so that a block ID repeated in a different unit is caught as
    // well as one repeated within the same unit.
    QSet<ContentBlockID> seenBlocks;
    for (const auto& u : corpus.units()) {
        if (!editionIDs.contains(u.editionID))
            issue(Code::missingEdition, u.id.rawValue(), "Unit refers to a missing edition.");
        // value() gives a null pointer for an unknown ID, so the test below must come before the
        // pointer is used.
        const Regulation* regulation = firstRegulation.value(u.regulationID);
        if (!regulation) {
            // Without its regulation the unit's blocks are not checked, nor remembered as seen.
            issue(Code::missingRegulation, u.id.rawValue(), "Unit refers to a missing regulation.");
            continue;
        }
        // This shares its code with the missing regulation above; the message tells them apart.
        // The blocks are still checked after it, because the regulation does exist.
        if (!(regulation->editionID == u.editionID))
            issue(Code::missingRegulation, u.id.rawValue(), "Unit and regulation editions differ.");
        for (const auto& b : u.blocks) {
            if (seenBlocks.contains(b.id))
                issue(Code::duplicateBlockID, b.id.rawValue(), "Block ID is not globally unique.");
            else
                seenBlocks.insert(b.id);
            // Independent of the duplicate test: a repeated block whose payload does not fit its
            // kind yields two issues.
            if (!b.payloadFitsKind())
                issue(Code::invalidBlockPayload, b.id.rawValue(), "Block payload does not match its kind.");
        }
    }

    for (const auto& e : corpus.tableOfContents())
        if (!firstUnit.contains(e.unitID))
            issue(Code::missingTOCUnit, e.id, "TOC entry refers to a missing unit.");

    // True when each listed unit exists and belongs to the given edition. An empty list passes, so
    // a crosswalk with no units on one side is not faulted for that.
    auto ownedBy = [&firstUnit](const std::vector<ContentUnitID>& ids, const EditionID& edition) {
        for (const auto& id : ids) {
            const ContentUnit* u = firstUnit.value(id);
            if (!u || !(u->editionID == edition)) return false;
        }
        return true;
    };
    for (const auto& c : corpus.crosswalks()) {
        // The reference tests are folded into one result, so a crosswalk with a missing edition
        // and two foreign units still gets a single invalidCrosswalkReference.
        const bool sound = editionIDs.contains(c.sourceEditionID) && editionIDs.contains(c.targetEditionID) &&
                           ownedBy(c.sourceUnitIDs, c.sourceEditionID) && ownedBy(c.targetUnitIDs, c.targetEditionID);
        if (!sound)
            issue(Code::invalidCrosswalkReference, c.id.rawValue(), "Crosswalk edition or unit ownership is invalid.");
        if (c.reviewStatus == CrosswalkReviewStatus::reviewRequired &&
            (c.changes.contains(ComparisonChange::added) || c.changes.contains(ComparisonChange::deleted)))
            issue(Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted, c.id.rawValue(),
                  "Unreviewed unmatched content must remain reviewRequired, not added/deleted.");
        // A crosswalk has one status, so this finding and the one above exclude each other. Either
        // can still join an invalid reference, as nothing here skips the rest of the loop body.
        if (c.reviewStatus == CrosswalkReviewStatus::reviewed && c.evidence.empty())
            issue(Code::reviewedCrosswalkWithoutEvidence, c.id.rawValue(), "Reviewed crosswalk requires source evidence.");
    }
    return out;
}

// CorpusValidationIssue

CorpusValidationIssue::CorpusValidationIssue(Code c, QString p, QString m)
    : code(c), path(std::move(p)), message(std::move(m)),
      m_what((rawValue(c) + QStringLiteral(" (") + path + QStringLiteral("): ") + message).toStdString()) {}

bool CorpusValidationIssue::operator==(const CorpusValidationIssue& o) const {
    // m_what is left out because the constructor derives it from these three fields.
    return code == o.code && detail::same(path, o.path) && detail::same(message, o.message);
}

// Returns text composed once in the constructor, for example "missingEdition (r1): Regulation
// refers to a missing edition." The pointer is valid as long as the object lives. Assigning to the
// public fields afterwards does not change this text.
const char* CorpusValidationIssue::what() const noexcept { return m_what.c_str(); }

size_t qHash(const CorpusValidationIssue& v, size_t seed) {
    // Feeds the same fields that operator== compares; a field added here but not there could give
    // equal issues different hashes.
    return detail::Hasher(seed).add(v.code).add(v.path).add(v.message).value();
}

QString CorpusValidationIssue::rawValue(Code c) {
    switch (c) {
    case Code::duplicateEditionID: return QStringLiteral("duplicateEditionID");
    case Code::duplicateRegulationID: return QStringLiteral("duplicateRegulationID");
    case Code::duplicateUnitID: return QStringLiteral("duplicateUnitID");
    case Code::duplicateBlockID: return QStringLiteral("duplicateBlockID");
    case Code::duplicateTOCID: return QStringLiteral("duplicateTOCID");
    case Code::duplicateCrosswalkID: return QStringLiteral("duplicateCrosswalkID");
    case Code::missingEdition: return QStringLiteral("missingEdition");
    case Code::missingRegulation: return QStringLiteral("missingRegulation");
    case Code::invalidBlockPayload: return QStringLiteral("invalidBlockPayload");
    case Code::missingTOCUnit: return QStringLiteral("missingTOCUnit");
    case Code::invalidCrosswalkReference: return QStringLiteral("invalidCrosswalkReference");
    case Code::unresolvedCrosswalkClassifiedAsAddedOrDeleted:
        return QStringLiteral("unresolvedCrosswalkClassifiedAsAddedOrDeleted");
    case Code::reviewedCrosswalkWithoutEvidence: return QStringLiteral("reviewedCrosswalkWithoutEvidence");
    }
    // Reached just for a value outside the enumeration, which yields a null string.
    return {};
}

std::optional<CorpusValidationIssue::Code> CorpusValidationIssue::codeFromRaw(const QString& raw) {
    // Relies on the codes being numbered without gaps from 0, here up to 12, and on
    // reviewedCrosswalkWithoutEvidence being the last. A code added after it needs a new bound, or
    // its text would not be found. The match is exact, so "missingedition" gives nullopt.
    for (int i = 0; i <= int(Code::reviewedCrosswalkWithoutEvidence); ++i)
        if (rawValue(Code(i)) == raw) return Code(i);
    return std::nullopt;
}

CorpusValidationIssue CorpusValidationIssue::fromJson(const qm::json::JsonNode& n) {
    const Code code = detail::decodeRaw(n[QStringLiteral("code")], &codeFromRaw, "issue code");
    // Going through the constructor rebuilds the what() text, which is why toJson does not write
    // it.
    return CorpusValidationIssue(code, n[QStringLiteral("path")].toString(), n[QStringLiteral("message")].toString());
}

qm::json::JsonValue CorpusValidationIssue::toJson() const {
    using qm::json::JsonValue;
    return JsonValue::object({{QStringLiteral("code"), JsonValue::string(rawValue(code))},
                              {QStringLiteral("path"), JsonValue::string(path)},
                              {QStringLiteral("message"), JsonValue::string(message)}});
}

}  // namespace doctrine
