// Equality, hashing and JSON of the edition-level records.
#include "doctrine-core/Edition.h"
#include "doctrine-core/HierarchyComponent.h"
#include "doctrine-core/Regulation.h"
#include "doctrine-core/SourcePosition.h"

#include <QUrl>

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonValue;

// Edition

bool Edition::operator==(const Edition& o) const {
    // The texts go through same, so a displayName in precomposed Hangul equals the same name in
    // conjoining jamo. A field added to Edition has to be compared here before qHash may fold it
    // in.
    return id == o.id && same(displayName, o.displayName) && editionYear == o.editionYear &&
           same(officialWebPublicationDate, o.officialWebPublicationDate) &&
           same(materialRevision, o.materialRevision) && same(dataPackVersion, o.dataPackVersion);
}

// Equal editions must hash alike. Hasher folds the NFC form of each text, which matches the
// canonical comparison above; hashing the stored units would let two equal editions differ in
// hash.
size_t qHash(const Edition& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.displayName).add(v.editionYear).add(v.officialWebPublicationDate).add(v.materialRevision).add(v.dataPackVersion).value();
}

Edition Edition::fromJson(const JsonNode& n) {
    // The values fill the struct by position. The last three fields are all QString, so reordering
    // them in Edition alone would still compile and would swap their contents.
    return Edition{EditionID::fromJson(n[QStringLiteral("id")]),
                   n[QStringLiteral("displayName")].toString(),
                   n[QStringLiteral("editionYear")].toInt64(),
                   n[QStringLiteral("officialWebPublicationDate")].toString(),
                   n[QStringLiteral("materialRevision")].toString(),
                   n[QStringLiteral("dataPackVersion")].toString()};
}

JsonValue Edition::toJson() const {
    // The keys must stay those fromJson reads. Texts are passed on as stored, not in NFC.
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("displayName"), JsonValue::string(displayName)},
                              {QStringLiteral("editionYear"), JsonValue::integer(editionYear)},
                              {QStringLiteral("officialWebPublicationDate"), JsonValue::string(officialWebPublicationDate)},
                              {QStringLiteral("materialRevision"), JsonValue::string(materialRevision)},
                              {QStringLiteral("dataPackVersion"), JsonValue::string(dataPackVersion)}});
}

// Regulation

bool Regulation::operator==(const Regulation& o) const {
    // The path is compared level by level in order, after its length: ["A", "B"] differs from
    // ["B", "A"] and from ["A"].
    return id == o.id && editionID == o.editionID && same(displayName, o.displayName) &&
           same(stableHierarchyPath, o.stableHierarchyPath);
}

size_t qHash(const Regulation& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.editionID).add(v.displayName).add(v.stableHierarchyPath).value();
}

Regulation Regulation::fromJson(const JsonNode& n) {
    return Regulation{RegulationID::fromJson(n[QStringLiteral("id")]),
                      EditionID::fromJson(n[QStringLiteral("editionID")]),
                      n[QStringLiteral("displayName")].toString(),
                      detail::decodeStrings(n[QStringLiteral("stableHierarchyPath")])};
}

JsonValue Regulation::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), id.toJson()},
                              {QStringLiteral("editionID"), editionID.toJson()},
                              {QStringLiteral("displayName"), JsonValue::string(displayName)},
                              {QStringLiteral("stableHierarchyPath"), detail::encodeStrings(stableHierarchyPath)}});
}

// HierarchyKind

QString rawValue(HierarchyKind k) {
    // These spellings are what toJson writes, so changing one makes existing data unreadable. With
    // no default, a compiler can warn about a kind that lacks a case.
    switch (k) {
    case HierarchyKind::part: return QStringLiteral("part");
    case HierarchyKind::chapter: return QStringLiteral("chapter");
    case HierarchyKind::section: return QStringLiteral("section");
    case HierarchyKind::article: return QStringLiteral("article");
    case HierarchyKind::paragraph: return QStringLiteral("paragraph");
    case HierarchyKind::item: return QStringLiteral("item");
    case HierarchyKind::addendum: return QStringLiteral("addendum");
    case HierarchyKind::appendix: return QStringLiteral("appendix");
    case HierarchyKind::narrative: return QStringLiteral("narrative");
    case HierarchyKind::custom: return QStringLiteral("custom");
    }
    // Reached only for a value without a case above; the result is an empty text, which names no
    // kind.
    return {};
}

std::optional<HierarchyKind> hierarchyKindFromRaw(const QString& raw) {
    // The lookup goes through rawValue, so each spelling stands in one place. A new kind also
    // needs an entry in allHierarchyKinds, or toJson would write it and fromJson would refuse it.
    for (HierarchyKind k : allHierarchyKinds)
        if (rawValue(k) == raw) return k;
    return std::nullopt;
}

// HierarchyComponent

bool HierarchyComponent::operator==(const HierarchyComponent& o) const {
    // The id is a plain QString here, so it too is compared by canonical equivalence.
    return same(id, o.id) && kind == o.kind && same(displayTitle, o.displayTitle);
}

size_t qHash(const HierarchyComponent& v, size_t seed) {
    // The kind is folded in as its enumerator number, part as 0 and chapter as 1, so reordering
    // the enum changes the hashes.
    return Hasher(seed).add(v.id).add(v.kind).add(v.displayTitle).value();
}

HierarchyComponent HierarchyComponent::fromJson(const JsonNode& n) {
    // An unknown kind fails at the "kind" node; "Article" gives the message "Article" is not a
    // valid hierarchy kind.
    return HierarchyComponent{n[QStringLiteral("id")].toString(),
                              detail::decodeRaw(n[QStringLiteral("kind")], &hierarchyKindFromRaw, "hierarchy kind"),
                              n[QStringLiteral("displayTitle")].toString()};
}

JsonValue HierarchyComponent::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), JsonValue::string(id)},
                              {QStringLiteral("kind"), JsonValue::string(rawValue(kind))},
                              {QStringLiteral("displayTitle"), JsonValue::string(displayTitle)}});
}

// OfficialSource

bool OfficialSource::operator==(const OfficialSource& o) const {
    // Unlike the title, the address is compared unit by unit: two spellings that are only
    // canonically equivalent are different sources.
    return same(title, o.title) && url == o.url;
}

size_t qHash(const OfficialSource& v, size_t seed) {
    // The address is hashed from its stored units, in line with its exact comparison, and the
    // resulting number is folded in.
    return Hasher(seed).add(v.title).add(qHash(v.url, 0)).value();
}

OfficialSource OfficialSource::fromJson(const JsonNode& n) {
    QString title = n[QStringLiteral("title")].toString();
    const JsonNode urlNode = n[QStringLiteral("url")];
    QString url = urlNode.toString();
    // A corpus names the same publication in every position: parse each address once.
    thread_local QString lastValid;
    // The empty check must come first: lastValid starts out empty, so an empty address would
    // otherwise match it and skip the parse. Only the latest address is remembered, so the
    // sequence A, A, B, A parses three times.
    if (url.isEmpty() || (url != lastValid && !QUrl(url, QUrl::StrictMode).isValid()))
        urlNode.fail(QStringLiteral("\"%1\" is not a valid URL").arg(url));
    // Copied before url is moved into the result below; after the move its content could no longer
    // be relied on.
    lastValid = url;
    return OfficialSource{std::move(title), std::move(url)};
}

JsonValue OfficialSource::toJson() const {
    return JsonValue::object({{QStringLiteral("title"), JsonValue::string(title)},
                              {QStringLiteral("url"), JsonValue::string(url)}});
}

// SourcePosition

bool SourcePosition::operator==(const SourcePosition& o) const {
    return source == o.source && same(locator, o.locator) && ordinal == o.ordinal;
}

size_t qHash(const SourcePosition& v, size_t seed) {
    // The source is hashed by its own qHash with seed 0, then folded in as one number; the
    // caller's seed enters only through Hasher.
    return Hasher(seed).add(v.source).add(v.locator).add(v.ordinal).value();
}

SourcePosition SourcePosition::fromJson(const JsonNode& n) {
    // Decoding the source also checks its address, so a position with an invalid URL fails as a
    // whole. The ordinal gets no range check here.
    return SourcePosition{OfficialSource::fromJson(n[QStringLiteral("source")]),
                          n[QStringLiteral("locator")].toString(),
                          n[QStringLiteral("ordinal")].toInt64()};
}

JsonValue SourcePosition::toJson() const {
    return JsonValue::object({{QStringLiteral("source"), source.toJson()},
                              {QStringLiteral("locator"), JsonValue::string(locator)},
                              {QStringLiteral("ordinal"), JsonValue::integer(ordinal)}});
}

}  // namespace doctrine
