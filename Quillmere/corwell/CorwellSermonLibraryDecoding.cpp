/*
 * Builds the library from the collection's JSON in one pass. The bytes are parsed into a tree, the
 * top-level fields are read from its root, and decodeSermon turns each sermon node into a finished
 * sermon with its fullText. The two totals are copied as the file states them, not counted from
 * the lists.
 */
#include "corwell/CorwellSermonLibrary.h"
#include "foundation/Json.h"

namespace qm {

using json::JsonNode;

namespace {

// Gives nullopt when the node yields no child for the key. A blank string that is present stays a
// value; derivedFullText passes over a blank readingText later.
std::optional<QString> optionalString(const JsonNode& node, const QString& key) {
    if (auto child = node.optional(key)) return child->toString();
    return std::nullopt;
}

CorwellSermon decodeSermon(const JsonNode& node) {
    CorwellSermon s;
    s.number = node[QStringLiteral("number")].toInt64();
    s.volume = node[QStringLiteral("volume")].toInt64();
    s.startPage = node[QStringLiteral("startPage")].toInt64();
    s.endPage = node[QStringLiteral("endPage")].toInt64();
    s.koreanTitle = node[QStringLiteral("koreanTitle")].toString();
    s.englishTitle = optionalString(node, QStringLiteral("englishTitle"));
    s.scripture = optionalString(node, QStringLiteral("scripture"));
    const auto pages = node[QStringLiteral("pages")].elements();
    s.pages.reserve(pages.size());
    for (const auto& p : pages)
        s.pages.push_back({p[QStringLiteral("page")].toInt64(), p[QStringLiteral("text")].toString()});
    s.scriptureText = optionalString(node, QStringLiteral("scriptureText"));
    s.introduction = optionalString(node, QStringLiteral("introduction"));
    s.readingText = optionalString(node, QStringLiteral("readingText"));
    // Has to follow the reading of both pages and readingText: fullText is built from them and
    // does not follow later changes.
    s.deriveFullText();
    return s;
}

}  // namespace

CorwellSermonLibrary CorwellSermonLibrary::decode(const QByteArray& utf8) {
    const json::JsonValue tree = json::parse(utf8);
    const JsonNode root(tree);
    CorwellSermonLibrary library;
    library.schemaVersion = root[QStringLiteral("schemaVersion")].toInt64();
    library.title = root[QStringLiteral("title")].toString();
    library.sermonCount = root[QStringLiteral("sermonCount")].toInt64();
    library.pageCount = root[QStringLiteral("pageCount")].toInt64();
    // The values are passed by position, and the first two are both 64-bit integers, so swapping
    // them would still compile.
    for (const auto& v : root[QStringLiteral("sourceVolumes")].elements())
        library.sourceVolumes.push_back({v[QStringLiteral("volume")].toInt64(), v[QStringLiteral("pageCount")].toInt64(),
                                         v[QStringLiteral("sha256")].toString()});
    const auto sermons = root[QStringLiteral("sermons")].elements();
    library.sermons.reserve(sermons.size());
    for (const auto& s : sermons) library.sermons.push_back(decodeSermon(s));
    return library;
}

}  // namespace qm
