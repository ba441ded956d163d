#include "corwell/CorwellSermonLibrary.h"

#include "foundation/Json.h"

namespace qm {

namespace {

using json::JsonNode;

std::optional<QString> optionalString(const JsonNode& node, const char* key) {
    if (auto v = node.optional(QString::fromLatin1(key))) return v->toString();
    return std::nullopt;
}

CorwellSermon decodeSermon(const JsonNode& node) {
    CorwellSermon s;
    s.number = node["number"].toInt64();
    s.volume = node["volume"].toInt64();
    s.startPage = node["startPage"].toInt64();
    s.endPage = node["endPage"].toInt64();
    s.koreanTitle = node["koreanTitle"].toString();
    s.englishTitle = optionalString(node, "englishTitle");
    s.scripture = optionalString(node, "scripture");
    for (const JsonNode& p : node["pages"].elements()) s.pages.push_back({p["page"].toInt64(), p["text"].toString()});
    s.scriptureText = optionalString(node, "scriptureText");
    s.introduction = optionalString(node, "introduction");
    s.readingText = optionalString(node, "readingText");
    return s;
}

}  // namespace

CorwellSermonLibrary CorwellSermonLibrary::decode(const QByteArray& utf8) {
    const json::JsonValue root = json::parse(utf8);
    const JsonNode node(root);
    CorwellSermonLibrary library;
    library.schemaVersion = node["schemaVersion"].toInt64();
    library.title = node["title"].toString();
    library.sermonCount = node["sermonCount"].toInt64();
    library.pageCount = node["pageCount"].toInt64();
    for (const JsonNode& v : node["sourceVolumes"].elements())
        library.sourceVolumes.push_back({v["volume"].toInt64(), v["pageCount"].toInt64(), v["sha256"].toString()});
    for (const JsonNode& s : node["sermons"].elements()) library.sermons.push_back(decodeSermon(s));
    return library;
}

}  // namespace qm
