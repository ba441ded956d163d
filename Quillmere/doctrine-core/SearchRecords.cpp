// Equality, hashing and JSON of contents entries, offset ranges and search results.
#include "doctrine-core/SearchResult.h"
#include "doctrine-core/TableOfContentsEntry.h"

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonValue;

// TableOfContentsEntry

bool TableOfContentsEntry::operator==(const TableOfContentsEntry& o) const {
    // Texts go through same(), which treats canonically equivalent spellings as equal: "é" as one
    // code point equals "e" followed by a combining accent. A plain == on QString would tell them
    // apart.
    return same(id, o.id) && same(title, o.title) && depth == o.depth && unitID == o.unitID &&
           sourcePosition == o.sourcePosition;
}

// Feeds in the same five fields that operator== compares. A field hashed here but not compared
// there could give equal entries different hashes and break lookups in hash containers.
size_t qHash(const TableOfContentsEntry& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.title).add(v.depth).add(v.unitID).add(v.sourcePosition).value();
}

// The values fill the struct by position, so their order must follow its member declarations.
// Braced initialisation also evaluates left to right, so id is read first and sourcePosition last.
TableOfContentsEntry TableOfContentsEntry::fromJson(const JsonNode& n) {
    return TableOfContentsEntry{n[QStringLiteral("id")].toString(), n[QStringLiteral("title")].toString(),
                                n[QStringLiteral("depth")].toInt64(), ContentUnitID::fromJson(n[QStringLiteral("unitID")]),
                                SourcePosition::fromJson(n[QStringLiteral("sourcePosition")])};
}

// The keys must stay the same as those fromJson reads, or written entries no longer read back.
JsonValue TableOfContentsEntry::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), JsonValue::string(id)},
                              {QStringLiteral("title"), JsonValue::string(title)},
                              {QStringLiteral("depth"), JsonValue::integer(depth)},
                              {QStringLiteral("unitID"), unitID.toJson()},
                              {QStringLiteral("sourcePosition"), sourcePosition.toJson()}});
}

// TextOffsetRange

size_t qHash(const TextOffsetRange& v, size_t seed) { return Hasher(seed).add(v.location).add(v.length).value(); }

// The encoding is checked rather than chosen: the range is built as utf16 first, and any other
// name in the input is refused. Offsets therefore count UTF-16 units, so a character outside the
// basic plane takes two.
TextOffsetRange TextOffsetRange::fromJson(const JsonNode& n) {
    TextOffsetRange r{n[QStringLiteral("location")].toInt64(), n[QStringLiteral("length")].toInt64(),
                      TextOffsetEncoding::utf16};
    // Kept as a node so that the failure is raised on the encoding value rather than on the range
    // around it.
    const JsonNode encoding = n[QStringLiteral("encoding")];
    if (encoding.toString() != QLatin1String("utf16"))
        encoding.fail(QStringLiteral("\"%1\" is not a valid text offset encoding").arg(encoding.toString()));
    return r;
}

// Writes the one encoding name that fromJson accepts. Supporting a second encoding means changing
// both functions together, and qHash, which covers only location and length, would still be valid.
JsonValue TextOffsetRange::toJson() const {
    return JsonValue::object({{QStringLiteral("location"), JsonValue::integer(location)},
                              {QStringLiteral("length"), JsonValue::integer(length)},
                              {QStringLiteral("encoding"), JsonValue::string(QStringLiteral("utf16"))}});
}

// SearchMatchKind

QString rawValue(SearchMatchKind k) {
    // These names are the stored JSON form, so renaming one makes existing data unreadable. There
    // is no default case, which lets compilers warn when a new kind has no name.
    switch (k) {
    case SearchMatchKind::bodyText: return QStringLiteral("bodyText");
    case SearchMatchKind::hierarchyTitle: return QStringLiteral("hierarchyTitle");
    case SearchMatchKind::regulationTitle: return QStringLiteral("regulationTitle");
    case SearchMatchKind::tableCellText: return QStringLiteral("tableCellText");
    }
    // Reached only for a value outside the four kinds, and gives a null string that
    // searchMatchKindFromRaw does not accept.
    return {};
}

// Searches by way of rawValue so that the names are spelled in one place. A new kind must also
// join allSearchMatchKinds, or it can be written but not read. The comparison is exact: "BodyText"
// finds nothing.
std::optional<SearchMatchKind> searchMatchKindFromRaw(const QString& raw) {
    for (SearchMatchKind k : allSearchMatchKinds)
        if (rawValue(k) == raw) return k;
    return std::nullopt;
}

// SearchMatchLocation

bool SearchMatchLocation::operator==(const SearchMatchLocation& o) const {
    // Two absent optionals are equal, but an absent one differs from a present zero: no tableRow
    // is not the same as row 0.
    return kind == o.kind && blockID == o.blockID && originalTextRange == o.originalTextRange &&
           same(hierarchyComponentID, o.hierarchyComponentID) && tableRow == o.tableRow && tableColumn == o.tableColumn;
}

size_t qHash(const SearchMatchLocation& v, size_t seed) {
    return Hasher(seed).add(v.kind).add(v.blockID).add(v.originalTextRange).add(v.hierarchyComponentID).add(v.tableRow).add(v.tableColumn).value();
}

// Only kind is read as a required field. The others stay unset when optional() yields nothing, and
// no check ties them to the kind.
SearchMatchLocation SearchMatchLocation::fromJson(const JsonNode& n) {
    SearchMatchLocation l;
    l.kind = detail::decodeRaw(n[QStringLiteral("kind")], &searchMatchKindFromRaw, "search match kind");
    if (auto v = n.optional(QStringLiteral("blockID"))) l.blockID = ContentBlockID::fromJson(*v);
    // A range that is present must be complete, since its own fromJson still demands the encoding.
    if (auto v = n.optional(QStringLiteral("originalTextRange"))) l.originalTextRange = TextOffsetRange::fromJson(*v);
    if (auto v = n.optional(QStringLiteral("hierarchyComponentID"))) l.hierarchyComponentID = v->toString();
    if (auto v = n.optional(QStringLiteral("tableRow"))) l.tableRow = v->toInt64();
    if (auto v = n.optional(QStringLiteral("tableColumn"))) l.tableColumn = v->toInt64();
    return l;
}

// Unset fields are left out rather than written as null. A hit in row 2, column 0 of a table, with
// nothing else set, gives kind, tableRow 2 and tableColumn 0.
JsonValue SearchMatchLocation::toJson() const {
    JsonValue o = JsonValue::object({{QStringLiteral("kind"), JsonValue::string(rawValue(kind))}});
    if (blockID) o.insert(QStringLiteral("blockID"), blockID->toJson());
    if (originalTextRange) o.insert(QStringLiteral("originalTextRange"), originalTextRange->toJson());
    if (hierarchyComponentID) o.insert(QStringLiteral("hierarchyComponentID"), JsonValue::string(*hierarchyComponentID));
    // Tests whether a value is present, not whether it is nonzero, so row 0 is still written.
    if (tableRow) o.insert(QStringLiteral("tableRow"), JsonValue::integer(*tableRow));
    if (tableColumn) o.insert(QStringLiteral("tableColumn"), JsonValue::integer(*tableColumn));
    return o;
}

// SearchResult

bool SearchResult::operator==(const SearchResult& o) const {
    // The id alone does not decide equality: two results with the same id but different excerpts
    // are unequal.
    return same(id, o.id) && editionID == o.editionID && regulationID == o.regulationID && unitID == o.unitID &&
           matchLocation == o.matchLocation && same(excerpt, o.excerpt) && sourcePosition == o.sourcePosition;
}

// Covers the seven fields of operator==, with matchLocation and the identifiers added as whole
// values. Extend both functions together.
size_t qHash(const SearchResult& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.editionID).add(v.regulationID).add(v.unitID).add(v.matchLocation).add(v.excerpt).add(v.sourcePosition).value();
}

// Nested values are read by their own types, so an unknown match kind or offset encoding is
// refused there. The three identifiers have distinct types, so swapping two of them here would not
// compile.
SearchResult SearchResult::fromJson(const JsonNode& n) {
    return SearchResult{n[QStringLiteral("id")].toString(),
                        EditionID::fromJson(n[QStringLiteral("editionID")]),
                        RegulationID::fromJson(n[QStringLiteral("regulationID")]),
                        ContentUnitID::fromJson(n[QStringLiteral("unitID")]),
                        SearchMatchLocation::fromJson(n[QStringLiteral("matchLocation")]),
                        n[QStringLiteral("excerpt")].toString(),
                        SourcePosition::fromJson(n[QStringLiteral("sourcePosition")])};
}

// matchLocation stays a nested object, with its unset fields left out, while each identifier is
// written as a plain string.
JsonValue SearchResult::toJson() const {
    return JsonValue::object({{QStringLiteral("id"), JsonValue::string(id)},
                              {QStringLiteral("editionID"), editionID.toJson()},
                              {QStringLiteral("regulationID"), regulationID.toJson()},
                              {QStringLiteral("unitID"), unitID.toJson()},
                              {QStringLiteral("matchLocation"), matchLocation.toJson()},
                              {QStringLiteral("excerpt"), JsonValue::string(excerpt)},
                              {QStringLiteral("sourcePosition"), sourcePosition.toJson()}});
}

}  // namespace doctrine
