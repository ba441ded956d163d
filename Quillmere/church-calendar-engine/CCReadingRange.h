#pragma once
// One Bible range of a reading: a book, chapters and, unless whole chapters are meant, verses.
#include <QString>
#include <cstdint>
#include <optional>

namespace qm::json {
class JsonNode;
class JsonValue;
}  // namespace qm::json

struct CCReadingRange {
    QString bookID;    // OSIS identifier ("Gen")
    QString bookName;  // the Korean name as the notation writes it
    int64_t startChapter = 0;
    std::optional<int64_t> startVerse;  // both verses absent: whole chapters
    int64_t endChapter = 0;
    std::optional<int64_t> endVerse;
    // A letter after a verse number marked part of a verse; the range still covers whole verses.
    bool includesPartialVerse = false;

    CCReadingRange() = default;
    CCReadingRange(QString bookID, QString bookName, int64_t startChapter, std::optional<int64_t> startVerse,
                   int64_t endChapter, std::optional<int64_t> endVerse, bool includesPartialVerse)
        : bookID(std::move(bookID)),
          bookName(std::move(bookName)),
          startChapter(startChapter),
          startVerse(startVerse),
          endChapter(endChapter),
          endVerse(endVerse),
          includesPartialVerse(includesPartialVerse) {}

    // Every field; an absent verse equals only an absent verse.
    bool operator==(const CCReadingRange& o) const;

    // startVerse and endVerse may be missing or null; an absent one is not written.
    static CCReadingRange fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
