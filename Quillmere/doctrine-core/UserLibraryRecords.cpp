// The user-library records and their JSON forms. Dates are seconds since 2001-01-01 UTC, the
// shortest decimal that reads back as the same number, so a saved item reads back equal.
#include "doctrine-core/DoctrineBookmark.h"
#include "doctrine-core/DoctrineLastReadPosition.h"
#include "doctrine-core/DoctrineRecentItem.h"
#include "doctrine-core/DoctrineUserLibraryState.h"
#include "foundation/Ids.h"

#include <cmath>

namespace doctrine {

using qm::json::JsonNode;
using qm::json::JsonValue;

namespace {

// Within this range every millisecond instant reads back exactly (its count stays below 2^53).
constexpr double kUserLibraryDateLimitSeconds = 1e11;

// Folds both ways a date can fail into one check: seconds beyond the limit become an invalid
// QDateTime, just as a failed conversion would be, and the node reports either one. The limit
// itself is accepted, so 1e11 passes and 1.1e11 does not; it lies about 3,169 years either side of
// 2001.
QDateTime userLibraryDateFromJson(const JsonNode& node) {
    const double seconds = node.toDouble();
    // Written as <= so that NaN, for which the comparison is false, also takes the invalid branch.
    const QDateTime t = std::fabs(seconds) <= kUserLibraryDateLimitSeconds ? qm::fromReferenceSeconds(seconds) : QDateTime();
    if (!t.isValid()) node.fail(QStringLiteral("date out of range"));
    return t;
}

// Inverse of userLibraryDateFromJson: one minute after the start of 2001 UTC is written as 60.
JsonValue userLibraryDateToJson(const QDateTime& t) { return JsonValue::number(qm::toReferenceSeconds(t)); }

}  // namespace

// DoctrineBookmark

bool DoctrineBookmark::operator==(const DoctrineBookmark& o) const {
    // Compares the record's own id and time too, so two bookmarks on the same unit can still be
    // different values.
    return id == o.id && editionID == o.editionID && regulationID == o.regulationID && unitID == o.unitID &&
           createdAt == o.createdAt;
}

// Feeds in the same five fields as operator==. Equal bookmarks must hash alike, so a field left
// out of the comparison must stay out of here as well.
size_t qHash(const DoctrineBookmark& v, size_t seed) {
    return detail::Hasher(seed).add(v.id).add(v.editionID).add(v.regulationID).add(v.unitID).add(v.createdAt).value();
}

DoctrineBookmark DoctrineBookmark::fromJson(const JsonNode& n) {
    // The values are matched to members by position, so this order has to follow the struct's
    // declaration. Braced values are evaluated left to right, so a bad id is met before a bad
    // date.
    return DoctrineBookmark{BookmarkID::fromJson(n[QStringLiteral("id")]),
                            EditionID::fromJson(n[QStringLiteral("editionID")]),
                            RegulationID::fromJson(n[QStringLiteral("regulationID")]),
                            ContentUnitID::fromJson(n[QStringLiteral("unitID")]),
                            userLibraryDateFromJson(n[QStringLiteral("createdAt")])};
}

JsonValue DoctrineBookmark::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("editionID"), editionID.toJson()},
                              {QStringLiteral("regulationID"), regulationID.toJson()},
                              {QStringLiteral("unitID"), unitID.toJson()},
                              {QStringLiteral("createdAt"), userLibraryDateToJson(createdAt)}});
}

// DoctrineRecentItem

bool DoctrineRecentItem::operator==(const DoctrineRecentItem& o) const {
    // There is no separate unitID here: id is itself the ContentUnitID of the opened unit. Opening
    // the same unit at another time gives an unequal item.
    return id == o.id && editionID == o.editionID && regulationID == o.regulationID && openedAt == o.openedAt;
}

size_t qHash(const DoctrineRecentItem& v, size_t seed) {
    return detail::Hasher(seed).add(v.id).add(v.editionID).add(v.regulationID).add(v.openedAt).value();
}

DoctrineRecentItem DoctrineRecentItem::fromJson(const JsonNode& n) {
    return DoctrineRecentItem{ContentUnitID::fromJson(n[QStringLiteral("id")]),
                              EditionID::fromJson(n[QStringLiteral("editionID")]),
                              RegulationID::fromJson(n[QStringLiteral("regulationID")]),
                              userLibraryDateFromJson(n[QStringLiteral("openedAt")])};
}

JsonValue DoctrineRecentItem::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("editionID"), editionID.toJson()},
                              {QStringLiteral("regulationID"), regulationID.toJson()},
                              {QStringLiteral("openedAt"), userLibraryDateToJson(openedAt)}});
}

// DoctrineLastReadPosition

bool DoctrineLastReadPosition::operator==(const DoctrineLastReadPosition& o) const {
    // An absent offset equals only another absent one; it is not the same as an offset of 0.
    return editionID == o.editionID && regulationID == o.regulationID && unitID == o.unitID &&
           detail::same(blockID, o.blockID) && originalTextOffset == o.originalTextOffset;
}

size_t qHash(const DoctrineLastReadPosition& v, size_t seed) {
    return detail::Hasher(seed)
        .add(v.editionID)
        .add(v.regulationID)
        .add(v.unitID)
        .add(v.blockID)
        .add(v.originalTextOffset)
        .value();
}

DoctrineLastReadPosition DoctrineLastReadPosition::fromJson(const JsonNode& n) {
    // The three ids are required, while the last two members start empty and are filled only if
    // their keys are found.
    DoctrineLastReadPosition p{EditionID::fromJson(n[QStringLiteral("editionID")]),
                               RegulationID::fromJson(n[QStringLiteral("regulationID")]),
                               ContentUnitID::fromJson(n[QStringLiteral("unitID")]), std::nullopt, std::nullopt};
    if (auto b = n.optional(QStringLiteral("blockID"))) p.blockID = ContentBlockID::fromJson(*b);
    if (auto o = n.optional(QStringLiteral("originalTextOffset"))) p.originalTextOffset = o->toInt64();
    return p;
}

JsonValue DoctrineLastReadPosition::toJson() const {
    std::map<QString, JsonValue> m{{QStringLiteral("editionID"), editionID.toJson()},
                                   {QStringLiteral("regulationID"), regulationID.toJson()},
                                   {QStringLiteral("unitID"), unitID.toJson()}};
    // Empty members leave their key out instead of writing null. The tests ask whether a value is
    // present, not what it is, so an offset of 0 is still written.
    if (blockID) m.emplace(QStringLiteral("blockID"), blockID->toJson());
    if (originalTextOffset) m.emplace(QStringLiteral("originalTextOffset"), JsonValue::integer(*originalTextOffset));
    return JsonValue::object(std::move(m));
}

// DoctrineUserLibraryState

bool DoctrineUserLibraryState::operator==(const DoctrineUserLibraryState& o) const {
    if (bookmarks != o.bookmarks || recent != o.recent) return false;
    // Equal sizes make the one-way lookup below enough. Without this check, {A, B} would equal {A,
    // B, C}, as both of its editions are found there. The order of the entries plays no part.
    if (lastReadByEdition.size() != o.lastReadByEdition.size()) return false;
    for (const auto& [edition, position] : lastReadByEdition) {
        const auto other = o.lastReadByEdition.find(edition);
        if (other == o.lastReadByEdition.end() || !(other->second == position)) return false;
    }
    return true;
}

DoctrineUserLibraryState DoctrineUserLibraryState::fromJson(const JsonNode& n) {
    DoctrineUserLibraryState s;
    s.bookmarks = detail::decodeArray<DoctrineBookmark>(n[QStringLiteral("bookmarks")], &DoctrineBookmark::fromJson);
    s.recent = detail::decodeArray<DoctrineRecentItem>(n[QStringLiteral("recent")], &DoctrineRecentItem::fromJson);
    const JsonNode flat = n[QStringLiteral("lastReadByEdition")];
    const auto elements = flat.elements();
    // Must come before the loop, which reads elements[i + 1]: with three elements, i = 2 would
    // reach for a fourth that is not there.
    if (elements.size() % 2 != 0) flat.fail(QStringLiteral("expected edition and position pairs but found an odd count"));
    for (size_t i = 0; i < elements.size(); i += 2) {
        EditionID edition = EditionID::fromJson(elements[i]);
        // A later pair for the same edition wins.
        s.lastReadByEdition.insert_or_assign(std::move(edition), DoctrineLastReadPosition::fromJson(elements[i + 1]));
    }
    return s;
}

// Flattens the map into one array in which each edition is followed directly by its position, the
// layout fromJson reads back in steps of two: two editions give four elements. An empty map still
// writes an empty array, because fromJson reads the key without asking whether it exists.
JsonValue DoctrineUserLibraryState::toJson() const {
    std::vector<JsonValue> flat;
    flat.reserve(lastReadByEdition.size() * 2);
    for (const auto& [edition, position] : lastReadByEdition) {
        flat.push_back(edition.toJson());
        flat.push_back(position.toJson());
    }
    return JsonValue::object(
        {{QStringLiteral("bookmarks"), detail::encodeArray(bookmarks, [](const auto& b) { return b.toJson(); })},
         {QStringLiteral("recent"), detail::encodeArray(recent, [](const auto& r) { return r.toJson(); })},
         {QStringLiteral("lastReadByEdition"), JsonValue::array(std::move(flat))}});
}

}  // namespace doctrine
