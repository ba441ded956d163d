/*
 * Turns an audit catalogue into a lookup from verse position to quality state, taken whole or not
 * at all. loadIfValid finds and reads the catalogue file and passes its bytes to fromCatalog,
 * which ties them to the loaded translation by resource ID, title, SHA-256 and verse count;
 * addFinding then tests each of that resource's findings against the decoded library. A failed
 * test ends in a null pointer, whether returned directly or thrown and caught. The library must be
 * decoded from the same source data, because the digest is compared on the one and the verses are
 * looked up in the other.
 */
#include "BibleContentQualityIndex.h"
#include "BibleCheckFiles.h"
#include "SermonResourceFile.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"

namespace qm {

using json::JsonNode;

namespace {

struct Refused {};  // any failed check: the whole catalogue is ignored

// Four combinations have a state; the rest give none, which makes addFinding refuse the catalogue.
// Confirmed, verified and "sourceDamage" gives missingMaterial, while confirmed but unverified
// gives none whatever the classification.
std::optional<BibleContentQualityState> stateOf(const QString& decision, bool verified, const QString& classification) {
    if (decision == u"confirmed" && verified) {
        if (classification == u"intentionalOmission") return BibleContentQualityState::confirmedOmission;
        if (classification == u"conversionLoss" || classification == u"sourceDamage")
            return BibleContentQualityState::missingMaterial;
        return std::nullopt;
    }
    // The verified flag has no say here: a provisional finding stays at checking either way.
    if (decision == u"provisional" && classification == u"unverified") return BibleContentQualityState::checking;
    return std::nullopt;
}

void addFinding(const JsonNode& finding, const BibleLibrary& library, BibleContentQualityIndex& index) {
    const QString kind = finding["findingKind"].toString();
    const JsonNode c = finding["coordinate"];
    const int64_t bookIndex = c["bookIndex"].toInt64();
    const QString bookName = c["bookName"].toString();
    const QString bookShort = c["bookShort"].toString();
    const int64_t chapter = c["chapter"].toInt64();
    const int64_t verse = c["verse"].toInt64();
    const QString pointer = c["jsonPointer"].toString();
    const QString classification = finding["classification"].toString();
    const QString decision = finding["decisionStatus"].toString();
    const bool verified = finding["directlyVerified"].toBool();

    // Tested before the cast to size_t and the indexing below, which a negative or too large index
    // would take out of bounds.
    if (bookIndex < 0 || bookIndex >= int64_t(library.books.size())) throw Refused{};
    const BibleBook& book = library.books[size_t(bookIndex)];
    if (book.name != bookName || book.shortName != bookShort || chapter < 1 || verse < 1) throw Refused{};
    // The pointer repeats the position in text form, so a record whose two forms disagree is
    // refused.
    if (pointer != bibleJsonPointer(bookIndex, chapter, verse)) throw Refused{};
    const BibleBook::Chapter* ch = book.chapter(chapter);
    if (!ch) throw Refused{};
    // A null verse is not refused yet: it is what an "internalMissingKey" finding claims.
    const BibleBook::Verse* v = book.verse(*ch, verse);
    // "blankBody" needs a stored verse holding nothing but white space, "internalMissingKey" an
    // existing chapter without that verse. An unknown kind is refused by the second branch.
    if (kind == u"blankBody") {
        if (!v || !isBlankText(book.verseText(*v))) throw Refused{};
    } else if (kind != u"internalMissingKey" || v) {
        throw Refused{};
    }
    const auto state = stateOf(decision, verified, classification);
    if (!state) throw Refused{};
    // emplace reports false for a position already present, so two findings on one verse refuse
    // the catalogue even when their states agree.
    if (!index.states.emplace(BibleCoordinate{book.name, chapter, verse}, *state).second) throw Refused{};
}

}  // namespace

std::shared_ptr<const BibleContentQualityIndex> BibleContentQualityIndex::fromCatalog(const QByteArray& catalog,
                                                                                      const QString& resourceID,
                                                                                      const BibleSourceData& sourceData,
                                                                                      const BibleLibrary& library) {
    try {
        const json::JsonValue root = json::parse(catalog);
        const JsonNode node(root);
        if (node["schemaVersion"].toInt64() != 1 || node["artifactType"].toString() != u"bible_content_quality_audit" ||
            node["containsBibleBodyText"].toBool())
            return nullptr;
        // Every record must decode, also those of other resources.
        const auto resources = node["resources"].elements();
        const auto findings = node["findings"].elements();
        std::optional<JsonNode> resource;
        for (const auto& r : resources) {
            r["translation"].toString();
            r["sha256"].toString();
            r["decodedRecordCount"].toInt64();
            // The first record with the ID is the one compared below.
            if (!resource && r["resourceID"].toString() == resourceID) resource = r;
        }
        if (!resource) return nullptr;
        // The title is compared first, so a mismatch there returns without asking for the digest.
        if ((*resource)["translation"].toString() != library.translation ||
            (*resource)["sha256"].toString() != sourceData.sha256Hex() ||
            (*resource)["decodedRecordCount"].toInt64() != library.verseCount)
            return nullptr;

        auto index = std::make_shared<BibleContentQualityIndex>();
        index->translation = library.translation;
        for (const auto& f : findings) {
            if (f["resourceID"].toString() != resourceID) {
                // Passed over untested, but it must still be a well-formed record.
                f["findingKind"].toString();
                const JsonNode c = f["coordinate"];
                // These values are read for their type checks alone and then dropped.
                c["bookIndex"].toInt64(), c["bookName"].toString(), c["bookShort"].toString();
                c["chapter"].toInt64(), c["verse"].toInt64(), c["jsonPointer"].toString();
                f["classification"].toString(), f["decisionStatus"].toString(), f["directlyVerified"].toBool();
                continue;
            }
            addFinding(f, library, *index);
        }
        // May hold no states: a catalogue that lists the resource without findings gives an index,
        // not null, and state() then answers none for each verse.
        return index;
    } catch (...) {
        // Catches Refused as well as the decoding errors; the partly filled index is dropped with
        // it.
        return nullptr;
    }
}

std::shared_ptr<const BibleContentQualityIndex> BibleContentQualityIndex::loadIfValid(const ResourceBundle& bundle,
                                                                                      const QString& resourceID,
                                                                                      const BibleSourceData& sourceData,
                                                                                      const BibleLibrary& library) {
    try {
        const auto path = bibleCheckFilePath(QStringLiteral("BibleContentQuality"), bundle);
        if (!path) return nullptr;
        const auto bytes = readSermonResourceFile(*path, kMaxBibleCheckFileBytes);
        if (!bytes) return nullptr;
        return fromCatalog(*bytes, resourceID, sourceData, library);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace qm
