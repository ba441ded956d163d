#pragma once
// The three template file formats: the library file (a bare folder array), the export and
// backup envelope, and the legacy snippet list. Reading is strict (every listed key required,
// wrong types and nulls fail, unknown keys ignored) and fails with TemplateLibraryError
// (damaged, with the key path); writing is deterministic: indented, keys ascending in every
// object, "/" written "\/", upper-case UUIDs, timestamps to the second.
#include "templates/TemplateFolder.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace qm::json {
class JsonValue;
}

namespace qm::TemplateLibraryCoding {

// The envelope of an export or backup file; formatVersion is 4 when written.
struct Backup {
    int64_t formatVersion = 4;
    QDateTime exportedAt;
    TemplateFolderList folders;
};

// One record of the legacy "templates.json".
struct LegacySnippet {
    QUuid id;
    QString name;
    QString text;
    std::optional<std::map<QString, QByteArray>> pasteboard;  // absent or null: none
};

QByteArray encodeLibrary(const TemplateFolderList& folders);
QByteArray encodeBackup(const Backup& backup);

// Each takes the whole file; the parsed tree variants let one parse serve two readings.
TemplateFolderList decodeLibrary(const QByteArray& bytes);
TemplateFolderList decodeLibrary(const json::JsonValue& root);
Backup decodeBackup(const json::JsonValue& root);
std::vector<LegacySnippet> decodeLegacy(const QByteArray& bytes);

// Parses JSON; a syntax error becomes the damaged error.
json::JsonValue parse(const QByteArray& bytes);

}  // namespace qm::TemplateLibraryCoding
