#include "templates/TemplateLibraryStore.h"

#include "foundation/Files.h"
#include "foundation/Ids.h"
#include "foundation/Json.h"
#include <set>

namespace qm {

namespace {

using json::JsonNode;
using json::JsonValue;

QUuid uuidFrom(const JsonNode& node) {
    const auto parsed = parseUuid(node.toString());
    if (!parsed) node.fail(QStringLiteral("not a UUID"));
    return QUuid::fromString(*parsed);
}

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Whole seconds only: a fraction makes the file unreadable.
QDateTime timestampFrom(const JsonNode& node) {
    const QString text = node.toString();
    const auto t = text.contains(QLatin1Char('.')) ? std::nullopt : parseIso8601(text);
    if (!t) node.fail(QStringLiteral("not an ISO 8601 date"));
    return *t;
}

std::vector<StoredPasteboardItem> itemsFrom(const JsonNode& node) {
    std::vector<StoredPasteboardItem> items;
    for (const auto& element : node.elements()) items.push_back(StoredPasteboardItem::fromJson(element));
    return items;
}

JsonValue itemsJson(const std::vector<StoredPasteboardItem>& items) {
    std::vector<JsonValue> out;
    for (const auto& item : items) out.push_back(item.toJson());
    return JsonValue::array(std::move(out));
}

// Import files and the legacy file are read only up to the transfer limit.
constexpr qint64 kTransferLimit = 134217728;

bool nameIsValid(const QString& name) {
    return !name.trimmed().isEmpty() && name.toUtf8().size() <= 1024;
}

}  // namespace

TemplateLibraryStore::TemplateLibraryStore(const QString& supportDirectory)
    : m_legacyPath(supportDirectory + QLatin1Char('/') + QLatin1String(legacyFileName)),
      m_file(supportDirectory + QLatin1Char('/') + QLatin1String(fileName), &TemplateLibraryStore::encode,
             &TemplateLibraryStore::decode, &TemplateLibraryStore::validate, maximumSaveBytes) {}

TemplateFolderList TemplateLibraryStore::decode(const QByteArray& bytes) {
    const JsonValue root = json::parse(bytes);
    TemplateFolderList folders;
    for (const auto& f : JsonNode(root).elements()) {
        TemplateFolder folder{uuidFrom(f[QStringLiteral("id")]), f[QStringLiteral("name")].toString(), {}};
        for (const auto& t : f[QStringLiteral("templates")].elements()) {
            folder.templates.push_back({uuidFrom(t[QStringLiteral("id")]), t[QStringLiteral("name")].toString(),
                                        t[QStringLiteral("preview")].toString(), t[QStringLiteral("text")].toString(),
                                        itemsFrom(t[QStringLiteral("pasteboardItems")]),
                                        timestampFrom(t[QStringLiteral("createdAt")])});
        }
        folders.push_back(std::move(folder));
    }
    return folders;
}

QByteArray TemplateLibraryStore::encode(const TemplateFolderList& folders) {
    std::vector<JsonValue> out;
    for (const auto& folder : folders) {
        std::vector<JsonValue> templates;
        for (const auto& t : folder.templates) {
            templates.push_back(JsonValue::object({
                {QStringLiteral("createdAt"), JsonValue::string(formatIso8601(t.createdAt))},
                {QStringLiteral("id"), JsonValue::string(uuidText(t.id))},
                {QStringLiteral("name"), JsonValue::string(t.name)},
                {QStringLiteral("pasteboardItems"), itemsJson(t.pasteboardItems)},
                {QStringLiteral("preview"), JsonValue::string(t.preview)},
                {QStringLiteral("text"), JsonValue::string(t.text)},
            }));
        }
        out.push_back(JsonValue::object({
            {QStringLiteral("id"), JsonValue::string(uuidText(folder.id))},
            {QStringLiteral("name"), JsonValue::string(folder.name)},
            {QStringLiteral("templates"), JsonValue::array(std::move(templates))},
        }));
    }
    json::WriteOptions options;
    options.escapeSlash = true;
    options.indented = true;
    return json::write(JsonValue::array(std::move(out)), options);
}

void TemplateLibraryStore::validate(const TemplateFolderList& folders) {
    constexpr qsizetype maxText = 33554432;
    if (folders.empty() || folders.size() > 2000) throw CorruptFileError();
    size_t templateCount = 0;
    for (const auto& f : folders) templateCount += f.templates.size();
    if (templateCount > 100000) throw CorruptFileError();
    std::set<QUuid> folderIds, templateIds;
    for (const auto& f : folders)
        if (!folderIds.insert(f.id).second) throw CorruptFileError();
    for (const auto& f : folders)
        for (const auto& t : f.templates)
            if (!templateIds.insert(t.id).second) throw CorruptFileError();
    for (const auto& f : folders) {
        if (!nameIsValid(f.name)) throw CorruptFileError();
        for (const auto& t : f.templates) {
            if (!nameIsValid(t.name) || t.preview.toUtf8().size() > maxText || t.text.toUtf8().size() > maxText ||
                t.pasteboardItems.size() > 256)
                throw CorruptFileError();
            for (const auto& item : t.pasteboardItems)
                if (item.dataByType.size() > 128) throw CorruptFileError();
        }
    }
}

TemplateFolderList TemplateLibraryStore::migrateLegacyData(const QByteArray& legacy) {
    const JsonValue root = json::parse(legacy);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    TemplateFolder folder{QUuid::createUuid(), TemplateFolder::defaultFolderName(), {}};
    for (const auto& record : JsonNode(root).elements()) {
        const QString text = record[QStringLiteral("text")].toString();
        SavedTemplate t{uuidFrom(record[QStringLiteral("id")]), record[QStringLiteral("name")].toString(), text, text, {}, now};
        // Present (even empty) becomes exactly one item; absent or null, none.
        if (const auto pasteboard = record.optional(QStringLiteral("pasteboard"))) {
            StoredPasteboardItem item;
            for (const auto& [type, value] : pasteboard->members()) {
                const auto bytes = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                                  QByteArray::AbortOnBase64DecodingErrors);
                if (!bytes) value.fail(QStringLiteral("not base64"));
                item.dataByType[type] = *bytes;
            }
            t.pasteboardItems.push_back(std::move(item));
        }
        folder.templates.push_back(std::move(t));
    }
    const TemplateFolderList library{std::move(folder)};
    validate(library);
    TemplateFolderList roundTripped = decode(encode(library));
    m_file.restore(roundTripped);
    return roundTripped;
}

TemplateFolderList TemplateLibraryStore::loadAndMigrate() {
    auto loaded = m_file.load();
    if (loaded.value) {
        validate(*loaded.value);
        return std::move(*loaded.value);
    }
    if (files::exists(m_legacyPath))
        return migrateLegacyData(files::readCapped(m_legacyPath, kTransferLimit));
    // The default library is not written; the first save creates the file.
    return {TemplateFolder{QUuid::createUuid(), TemplateFolder::defaultFolderName(), {}}};
}

}  // namespace qm
