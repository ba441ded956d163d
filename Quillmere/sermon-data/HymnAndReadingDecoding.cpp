/*
 * Fills a hymn or responsive-reading library from UTF-8 JSON, keeping file order. Fields are
 * copied as they stand: number range, duplicates and empty texts are not checked here. The library
 * is built in a local variable, so a decoding exception leaves the caller with no partial result.
 */
#include "HymnLibrary.h"
#include "ResponsiveReadingLibrary.h"
#include "foundation/Json.h"

namespace qm {

using json::JsonNode;

HymnLibrary decodeHymnLibrary(const QByteArray& utf8) {
    const json::JsonValue root = json::parse(utf8);
    const JsonNode node(root);
    HymnLibrary library;
    library.version = node["version"].toInt64();
    for (const auto& h : node["hymns"].elements())
        library.hymns.push_back({h["number"].toInt64(), h["title"].toString(), h["lyrics"].toString()});
    return library;
}

ResponsiveReadingLibrary decodeResponsiveReadingLibrary(const QByteArray& utf8) {
    const json::JsonValue root = json::parse(utf8);
    const JsonNode node(root);
    ResponsiveReadingLibrary library;
    library.version = node["version"].toInt64();
    for (const auto& r : node["readings"].elements()) {
        ResponsiveReading reading;
        reading.number = r["number"].toInt64();
        reading.title = r["title"].toString();
        // The reader's kind stays free text, so an unfamiliar one passes through unchanged.
        for (const auto& line : r["lines"].elements())
            reading.lines.push_back({line["kind"].toString(), line["text"].toString()});
        library.readings.push_back(std::move(reading));
    }
    return library;
}

}  // namespace qm
