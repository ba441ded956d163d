// Equality, hashing and JSON of content units, blocks and their payloads.
#include "doctrine-core/ContentUnit.h"

namespace doctrine {
using detail::Hasher;
using detail::same;
using qm::json::JsonNode;
using qm::json::JsonValue;

namespace {
// Shared by TableCell and ContentBlock, for reading and for writing, so the key cannot differ
// between the two directions.
const QString kRawText = QStringLiteral("rawText");

// Turns a missing value into nullopt and keeps an empty string as a present one. payloadFitsKind
// relies on that difference.
std::optional<QString> optionalString(const JsonNode& n, const QString& key) {
    if (auto v = n.optional(key)) return v->toString();
    return std::nullopt;
}
}  // namespace

// ContentBlockKind

QString rawValue(ContentBlockKind k) {
    // There is no default case, so a compiler can point out a kind without a name. A value outside
    // the enum gives the null string.
    switch (k) {
    case ContentBlockKind::heading: return QStringLiteral("heading");
    case ContentBlockKind::narrative: return QStringLiteral("narrative");
    case ContentBlockKind::article: return QStringLiteral("article");
    case ContentBlockKind::paragraph: return QStringLiteral("paragraph");
    case ContentBlockKind::listItem: return QStringLiteral("listItem");
    case ContentBlockKind::table: return QStringLiteral("table");
    case ContentBlockKind::image: return QStringLiteral("image");
    case ContentBlockKind::addendum: return QStringLiteral("addendum");
    case ContentBlockKind::note: return QStringLiteral("note");
    case ContentBlockKind::attachment: return QStringLiteral("attachment");
    }
    return {};
}

// Tries each kind's rawValue, so the spelling lives in that one switch. The match is
// case-sensitive, and unknown names give nullopt.
std::optional<ContentBlockKind> contentBlockKindFromRaw(const QString& raw) {
    for (ContentBlockKind k : allContentBlockKinds)
        if (rawValue(k) == raw) return k;
    return std::nullopt;
}

// TableCell

bool TableCell::operator==(const TableCell& o) const {
    return same(rawText, o.rawText) && rowSpan == o.rowSpan && columnSpan == o.columnSpan && isHeader == o.isHeader;
}

// Hashes the four fields compared by operator==, and must change together with it.
size_t qHash(const TableCell& v, size_t seed) {
    return Hasher(seed).add(v.rawText).add(v.rowSpan).add(v.columnSpan).add(v.isHeader).value();
}

TableCell TableCell::fromJson(const JsonNode& n) {
    // Filled by position. The two spans are adjacent integers, so swapping them would compile and
    // turn a cell two rows high into one two columns wide. Their range is not checked here.
    return TableCell{n[kRawText].toString(), n[QStringLiteral("rowSpan")].toInt64(),
                     n[QStringLiteral("columnSpan")].toInt64(), n[QStringLiteral("isHeader")].toBool()};
}

JsonValue TableCell::toJson() const {
    return JsonValue::object({{kRawText, JsonValue::string(rawText)},
                              {QStringLiteral("rowSpan"), JsonValue::integer(rowSpan)},
                              {QStringLiteral("columnSpan"), JsonValue::integer(columnSpan)},
                              {QStringLiteral("isHeader"), JsonValue::boolean(isHeader)}});
}

// TableContent

size_t qHash(const TableContent& v, size_t seed) {
    // The row count goes in first, then the rows in order, so tables with the same rows in another
    // order are fed to the hasher differently.
    Hasher h(seed);
    h.add(v.rows.size());
    for (const auto& row : v.rows) h.add(row);
    return h.value();
}

TableContent TableContent::fromJson(const JsonNode& n) {
    // Reads an array of arrays, with the outer lambda decoding a row and the inner call its cells.
    // Rows keep the lengths they have in the JSON, so code that uses the table should not assume
    // that they are equal.
    return TableContent{detail::decodeArray<std::vector<TableCell>>(n[QStringLiteral("rows")], [](const JsonNode& row) {
        return detail::decodeArray<TableCell>(row, &TableCell::fromJson);
    })};
}

JsonValue TableContent::toJson() const {
    return JsonValue::object({{QStringLiteral("rows"), detail::encodeArray(rows, [](const std::vector<TableCell>& row) {
                                   return detail::encodeArray(row, [](const TableCell& c) { return c.toJson(); });
                               })}});
}

// ImageContent

bool ImageContent::operator==(const ImageContent& o) const {
    // The caption is an optional string and is compared through same() like the other two.
    return same(resourcePath, o.resourcePath) && same(alternativeText, o.alternativeText) && same(caption, o.caption);
}

size_t qHash(const ImageContent& v, size_t seed) {
    return Hasher(seed).add(v.resourcePath).add(v.alternativeText).add(v.caption).value();
}

ImageContent ImageContent::fromJson(const JsonNode& n) {
    return ImageContent{n[QStringLiteral("resourcePath")].toString(), n[QStringLiteral("alternativeText")].toString(),
                        optionalString(n, QStringLiteral("caption"))};
}

JsonValue ImageContent::toJson() const {
    JsonValue o = JsonValue::object({{QStringLiteral("resourcePath"), JsonValue::string(resourcePath)},
                                     {QStringLiteral("alternativeText"), JsonValue::string(alternativeText)}});
    // Without a caption the key is omitted and not written as null, and an empty caption is still
    // written. This mirrors optionalString on the reading side.
    if (caption) o.insert(QStringLiteral("caption"), JsonValue::string(*caption));
    return o;
}

// ContentBlock

bool ContentBlock::payloadFitsKind() const {
    // A table or image block needs its own payload and must not carry the other one; rawText is
    // not looked at for these two kinds. The other kinds need rawText and neither of the
    // structured payloads. A paragraph with rawText and a table does not fit, while a table block
    // with a table and rawText does.
    switch (kind) {
    case ContentBlockKind::table: return table && !image;
    case ContentBlockKind::image: return image && !table;
    default: return rawText && !table && !image;
    }
}

// Compares the optional payloads whatever the kind is, so two blocks of one kind differ if just
// one of them carries an extra payload.
bool ContentBlock::operator==(const ContentBlock& o) const {
    return id == o.id && kind == o.kind && same(rawText, o.rawText) && table == o.table && image == o.image &&
           sourcePosition == o.sourcePosition;
}

size_t qHash(const ContentBlock& v, size_t seed) {
    return Hasher(seed).add(v.id).add(v.kind).add(v.rawText).add(v.table).add(v.image).add(v.sourcePosition).value();
}

ContentBlock ContentBlock::fromJson(const JsonNode& n) {
    // Assigned by name rather than by position, because several members are optional. The payloads
    // are taken as found, so the result may fail payloadFitsKind.
    ContentBlock b;
    b.id = ContentBlockID::fromJson(n[QStringLiteral("id")]);
    b.kind = detail::decodeRaw(n[QStringLiteral("kind")], &contentBlockKindFromRaw, "content block kind");
    b.rawText = optionalString(n, kRawText);
    // The member stays disengaged when the key has no value, which distinguishes a block without a
    // table from one whose table has no rows.
    if (auto t = n.optional(QStringLiteral("table"))) b.table = TableContent::fromJson(*t);
    if (auto i = n.optional(QStringLiteral("image"))) b.image = ImageContent::fromJson(*i);
    b.sourcePosition = SourcePosition::fromJson(n[QStringLiteral("sourcePosition")]);
    return b;
}

JsonValue ContentBlock::toJson() const {
    JsonValue o = JsonValue::object({{QStringLiteral("id"), id.toJson()},
                                     {QStringLiteral("kind"), JsonValue::string(rawValue(kind))},
                                     {QStringLiteral("sourcePosition"), sourcePosition.toJson()}});
    // Optional payloads are added after the required keys and only when present. Testing the
    // optional rather than the text keeps an empty rawText, which counts as present.
    if (rawText) o.insert(kRawText, JsonValue::string(*rawText));
    if (table) o.insert(QStringLiteral("table"), table->toJson());
    if (image) o.insert(QStringLiteral("image"), image->toJson());
    return o;
}

// ContentUnit

QString ContentUnit::hierarchyDisplayPath() const {
    // Joins the titles from the first level to the last, so titles A, B and C give "A › B › C".
    // One level gives the bare title, and an empty hierarchy gives an empty string. The separator
    // is the same as in the location line of CitationPayload::renderedText.
    QString out;
    for (size_t i = 0; i < hierarchy.size(); ++i) {
        if (i > 0) out += QStringLiteral(" \u203A ");
        out += hierarchy[i].displayTitle;
    }
    return out;
}

// The hierarchy and the blocks are compared in order, so moving a block within a unit makes it a
// different unit even when the IDs agree.
bool ContentUnit::operator==(const ContentUnit& o) const {
    return id == o.id && editionID == o.editionID && regulationID == o.regulationID && hierarchy == o.hierarchy &&
           blocks == o.blocks && sourcePosition == o.sourcePosition;
}

size_t qHash(const ContentUnit& v, size_t seed) {
    // Takes in the hierarchy and all blocks, including their tables, so the cost grows with the
    // size of the unit. Code that only needs identity can key on the id instead.
    return Hasher(seed).add(v.id).add(v.editionID).add(v.regulationID).add(v.hierarchy).add(v.blocks).add(v.sourcePosition).value();
}

ContentUnit ContentUnit::fromJson(const JsonNode& n) {
    // Values are matched by position with the member declarations, so a new member must be
    // inserted at the same place in both lists.
    return ContentUnit{ContentUnitID::fromJson(n[QStringLiteral("id")]),
                       EditionID::fromJson(n[QStringLiteral("editionID")]),
                       RegulationID::fromJson(n[QStringLiteral("regulationID")]),
                       detail::decodeArray<HierarchyComponent>(n[QStringLiteral("hierarchy")], &HierarchyComponent::fromJson),
                       detail::decodeArray<ContentBlock>(n[QStringLiteral("blocks")], &ContentBlock::fromJson),
                       SourcePosition::fromJson(n[QStringLiteral("sourcePosition")])};
}

JsonValue ContentUnit::toJson() const {
    // Writes stored fields only. The display path is left out because hierarchyDisplayPath can
    // rebuild it from the hierarchy.
    return JsonValue::object(
        {{QStringLiteral("id"), id.toJson()},
         {QStringLiteral("editionID"), editionID.toJson()},
         {QStringLiteral("regulationID"), regulationID.toJson()},
         {QStringLiteral("hierarchy"), detail::encodeArray(hierarchy, [](const HierarchyComponent& c) { return c.toJson(); })},
         {QStringLiteral("blocks"), detail::encodeArray(blocks, [](const ContentBlock& b) { return b.toJson(); })},
         {QStringLiteral("sourcePosition"), sourcePosition.toJson()}});
}

}  // namespace doctrine
