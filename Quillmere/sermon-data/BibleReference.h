#pragma once
// What the pastor types after the book name ("11장 1-2절", "11:1-2", "1장~3장", "23"),
// and the split of a whole typed reference into a book and that selection.
#include "SermonDataService.h"
#include <QString>
#include <cstdint>

namespace qm {

struct BibleSelection {
    enum class Kind { verses,
                      chapters };
    Kind kind = Kind::verses;
    // verses: chapter, startVerse, endVerse. chapters: startChapter, endChapter.
    // Start and end are not compared here; rendering refuses a reversed range.
    int64_t chapter = 0, startVerse = 0, endVerse = 0;
    int64_t startChapter = 0, endChapter = 0;

    static BibleSelection verses(int64_t c, int64_t s, int64_t e) { return {Kind::verses, c, s, e, 0, 0}; }
    static BibleSelection chapters(int64_t a, int64_t b) { return {Kind::chapters, 0, 0, 0, a, b}; }
    bool operator==(const BibleSelection&) const = default;
};

struct BibleVerseNumbers {
    int64_t chapter = 0, startVerse = 0, endVerse = 0;
    bool operator==(const BibleVerseNumbers&) const = default;
};

// Both take text already in compact form and throw SermonLookupError.
BibleSelection parseBibleSelection(const QString& text);
BibleVerseNumbers parseBibleNumbers(const QString& text);

struct BibleReferenceSplit {
    size_t book = 0;  // position in the library's books
    BibleSelection selection;
};

// Finds the book by the first alias (longest first) that starts the compact input and
// parses the rest. `translationName` is the raw value used in the not-found message.
BibleReferenceSplit splitBibleReference(const SermonDataService::BibleIndex& index, const QString& input,
                                        const QString& translationName);

extern const char* const kBibleSelectionFormatMessage;

}  // namespace qm
