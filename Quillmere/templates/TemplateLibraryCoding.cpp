/*
 * Turns template folders into JSON bytes and back, and reads the older snippet records. Decoding
 * runs in two stages: parse() builds a value tree, then the decode functions walk it through
 * JsonNode and copy the fields into plain structs. Both stages run inside decoding(), which turns
 * JSON failures into TemplateLibraryError, so callers catch one type. Encoding builds a tree from
 * the structs and sends it through writeSorted(). Limits, repeated ids and version ranges are not
 * checked here; TemplateLibraryStore does that on the result.
 */
#include "templates/TemplateLibraryCoding.h"

#include "foundation/Ids.h"
#include "foundation/Json.h"
#include "templates/TemplateLibraryError.h"

namespace qm::TemplateLibraryCoding {

namespace {

using json::JsonDecodeError;
using json::JsonNode;
using json::JsonValue;

const QString kId = QStringLiteral("id"), kName = QStringLiteral("name"), kTemplates = QStringLiteral("templates"),
              kPreview = QStringLiteral("preview"), kText = QStringLiteral("text"),
              kPasteboardItems = QStringLiteral("pasteboardItems"), kCreatedAt = QStringLiteral("createdAt"),
              kFormatVersion = QStringLiteral("formatVersion"), kExportedAt = QStringLiteral("exportedAt"),
              kFolders = QStringLiteral("folders"), kPasteboard = QStringLiteral("pasteboard");

// Relies on fail() throwing: the parsed text is dereferenced straight after the check.
QUuid uuidFrom(const JsonNode& node) {
    const auto parsed = parseUuid(node.toString());
    if (!parsed) node.fail(QStringLiteral("not a UUID"));
    return QUuid::fromString(*parsed);
}

// QUuid::toString gives lower-case hex, so the upper-casing is what keeps written ids in the
// file's form.
QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// To the second: a written fraction makes the file unreadable, as it would on reload.
QDateTime timestampFrom(const JsonNode& node) {
    const QString text = node.toString();
    // The dot test comes before parsing, so "2024-05-01T10:00:00.5Z" is refused whatever
    // parseIso8601 makes of fractions.
    const auto t = text.contains(QLatin1Char('.')) ? std::nullopt : parseIso8601(text);
    if (!t) node.fail(QStringLiteral("not an ISO 8601 date-time to the second"));
    return *t;
}

// Standard alphabet with padding; line breaks, blanks and other junk fail.
QByteArray base64From(const JsonNode& node) {
    const QString text = node.toString();
    // Makes padding compulsory: "QUI" has three characters and fails here, while "QUI=" goes on to
    // the decoder. Empty text passes and gives empty bytes.
    if (text.size() % 4 != 0) node.fail(QStringLiteral("not Base64"));
    // toLatin1 below cannot represent every QChar, so anything outside ASCII is refused before the
    // narrowing.
    for (QChar c : text)
        if (c.unicode() > 0x7F) node.fail(QStringLiteral("not Base64"));
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) node.fail(QStringLiteral("not Base64"));
    return decoded.decoded;
}

SavedTemplate templateFrom(const JsonNode& t) {
    SavedTemplate out;
    out.id = uuidFrom(t[kId]);
    out.name = t[kName].toString();
    out.preview = t[kPreview].toString();
    out.text = t[kText].toString();
    for (const JsonNode& item : t[kPasteboardItems].elements()) out.pasteboardItems.push_back(StoredPasteboardItem::fromJson(item));
    out.createdAt = timestampFrom(t[kCreatedAt]);
    return out;
}

// An empty array gives an empty list and repeated ids pass; TemplateLibraryStore::validate refuses
// both later. One bad field anywhere abandons the whole list, so no partial library comes back.
TemplateFolderList foldersFrom(const JsonNode& array) {
    TemplateFolderList folders;
    const auto elements = array.elements();
    folders.reserve(elements.size());
    for (const JsonNode& f : elements) {
        TemplateFolder folder{uuidFrom(f[kId]), f[kName].toString(), {}};
        const auto templates = f[kTemplates].elements();
        folder.templates.reserve(templates.size());
        for (const JsonNode& t : templates) folder.templates.push_back(templateFrom(t));
        folders.push_back(std::move(folder));
    }
    return folders;
}

// The timestamp goes through formatIso8601 and loses its sub-second part, so a decoded copy can
// differ from the original. That is why TemplateLibraryStore::save returns the decoded list and
// not the one it was given.
JsonValue templateJson(const SavedTemplate& t) {
    std::vector<JsonValue> items;
    items.reserve(t.pasteboardItems.size());
    for (const auto& item : t.pasteboardItems) items.push_back(item.toJson());
    return JsonValue::object({
        {kCreatedAt, JsonValue::string(formatIso8601(t.createdAt))},
        {kId, JsonValue::string(uuidText(t.id))},
        {kName, JsonValue::string(t.name)},
        {kPasteboardItems, JsonValue::array(std::move(items))},
        {kPreview, JsonValue::string(t.preview)},
        {kText, JsonValue::string(t.text)},
    });
}

JsonValue foldersJson(const TemplateFolderList& folders) {
    std::vector<JsonValue> out;
    out.reserve(folders.size());
    for (const auto& folder : folders) {
        std::vector<JsonValue> templates;
        templates.reserve(folder.templates.size());
        for (const auto& t : folder.templates) templates.push_back(templateJson(t));
        out.push_back(JsonValue::object({
            {kId, JsonValue::string(uuidText(folder.id))},
            {kName, JsonValue::string(folder.name)},
            {kTemplates, JsonValue::array(std::move(templates))},
        }));
    }
    return JsonValue::array(std::move(out));
}

// Both encoders end here, so equal content gives equal bytes whatever order the keys were listed
// in. The store reuses the bytes of its round trip on that ground; an option that made output vary
// would break it.
QByteArray writeSorted(const JsonValue& value) {
    json::WriteOptions options;
    options.sortKeys = true;
    options.escapeSlash = true;
    options.indented = true;
    return json::write(value, options);
}

// Runs body and translates only JsonDecodeError; other exceptions pass through unchanged. The
// catch is by reference because damaged() inspects the dynamic type of the error.
template <class F> auto decoding(F body) -> decltype(body()) {
    try {
        return body();
    } catch (const JsonDecodeError& e) {
        throw TemplateLibraryError::damaged(e);
    }
}

}  // namespace

QByteArray encodeLibrary(const TemplateFolderList& folders) { return writeSorted(foldersJson(folders)); }

// Writes backup.formatVersion as given, without checking it; exportLibrary passes 4.
QByteArray encodeBackup(const Backup& backup) {
    return writeSorted(JsonValue::object({
        {kExportedAt, JsonValue::string(formatIso8601(backup.exportedAt))},
        {kFolders, foldersJson(backup.folders)},
        {kFormatVersion, JsonValue::integer(backup.formatVersion)},
    }));
}

JsonValue parse(const QByteArray& bytes) {
    return decoding([&] { return json::parse(bytes); });
}

// The walk starts at the root, where the key path is still empty; damaged() uses that to tell a
// wrong top-level type from a bad field.
TemplateFolderList decodeLibrary(const JsonValue& root) {
    return decoding([&] { return foldersFrom(JsonNode(root)); });
}

TemplateFolderList decodeLibrary(const QByteArray& bytes) { return decodeLibrary(parse(bytes)); }

// Reads the version but does not judge it: a file with version 9 decodes here and decodeTransfer
// refuses it afterwards. A throw from here makes decodeTransfer try the same root as a bare folder
// array.
Backup decodeBackup(const JsonValue& root) {
    return decoding([&] {
        const JsonNode node(root);
        Backup backup;
        backup.formatVersion = node[kFormatVersion].toInt64();
        backup.exportedAt = timestampFrom(node[kExportedAt]);
        backup.folders = foldersFrom(node[kFolders]);
        return backup;
    });
}

std::vector<LegacySnippet> decodeLegacy(const QByteArray& bytes) {
    // Stays outside decoding() because parse() already translates its own errors. The tree is a
    // local so that it outlives the nodes that walk it.
    const JsonValue root = parse(bytes);
    return decoding([&] {
        std::vector<LegacySnippet> out;
        for (const JsonNode& record : JsonNode(root).elements()) {
            // Braced initialisers run left to right, so with several bad fields the id is reported
            // before the name and the name before the text.
            LegacySnippet s{uuidFrom(record[kId]), record[kName].toString(), record[kText].toString(), std::nullopt};
            // Present (even empty) becomes exactly one item later; absent or null, none.
            if (const auto pasteboard = record.optional(kPasteboard)) {
                std::map<QString, QByteArray> types;
                for (const auto& [type, value] : pasteboard->members()) types[type] = base64From(value);
                s.pasteboard = std::move(types);
            }
            out.push_back(std::move(s));
        }
        return out;
    });
}

}  // namespace qm::TemplateLibraryCoding
