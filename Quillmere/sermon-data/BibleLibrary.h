#pragma once
// One Bible translation file, decoded into compact immutable records: each book keeps
// its verse texts in one string with offsets, and its chapter and verse keys as numbers.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace qm {

// Merged verse: the same text stored under every verse from startVerse to endVerse.
struct BibleVerseSpan {
    int64_t chapter = 0;
    int64_t startVerse = 0;
    int64_t endVerse = 0;
    bool operator==(const BibleVerseSpan&) const = default;
};

class BibleBook {
public:
    // Key of a chapter or verse whose text is not the canonical decimal form of a
    // number ("01", "+2", " 3"). Such keys are counted but never found by number; the
    // value sorts them after every number (canonical keys have at most 18 digits).
    static constexpr int64_t kNonCanonicalKey = std::numeric_limits<int64_t>::max();

    struct Verse {
        int64_t number;
        uint32_t offset;
        uint32_t length;
        bool operator==(const Verse&) const = default;
    };
    struct Chapter {
        int64_t number;
        uint32_t firstVerse;
        uint32_t verseCount;
        bool operator==(const Chapter&) const = default;
    };

    QString name;
    QString shortName;
    QStringList aliases;
    int64_t verseCount = 0;  // as the file states it
    std::vector<BibleVerseSpan> verseSpans;
    std::optional<int64_t> canonicalOrder;

    // Chapters ascending by number, keys that are not canonical last; the same for
    // the verses of each chapter.
    std::vector<Chapter> chapters;
    std::vector<Verse> verses;
    QString text;  // every verse text, concatenated

    const Chapter* chapter(int64_t number) const;
    std::span<const Verse> versesOf(const Chapter& c) const {
        return {verses.data() + c.firstVerse, c.verseCount};
    }
    const Verse* verse(const Chapter& c, int64_t number) const;
    QStringView verseText(const Verse& v) const { return QStringView(text).mid(v.offset, v.length); }
    size_t entryCount() const { return verses.size(); }  // verse entries over all chapters
    bool operator==(const BibleBook&) const = default;
};

struct BibleLibrary {
    int64_t version = 0;
    QString translation;
    int64_t verseCount = 0;
    std::vector<BibleBook> books;
    bool operator==(const BibleLibrary&) const = default;
};

// Canonical decimal key ("0", "7", "1000") as its number, else kNonCanonicalKey.
int64_t canonicalKeyNumber(QStringView key);

// Strict decoding; throws json::JsonDecodeError with the key path and, for the merged
// verse and book order checks, the Korean message of the failed check.
// Well-formed files are read in one pass straight into the book records; any other file
// is read again over a whole parsed tree, whose error is the one reported.
BibleLibrary decodeBibleLibrary(const QByteArray& utf8);

namespace detail {
// A key of plain ASCII as a canonical decimal number; none for any other text.
std::optional<int64_t> canonicalAsciiKey(QByteArrayView key);
// The two readings, apart (for tests and the fuzzer). The one-pass reading answers
// nullopt for every file it does not take; what it does return equals the tree reading's.
std::optional<BibleLibrary> decodeBibleLibraryStreaming(const QByteArray& utf8);
BibleLibrary decodeBibleLibraryFromTree(const QByteArray& utf8);
}  // namespace detail

}  // namespace qm
