#pragma once
// Small text helpers shared by the corpus code (not part of its public surface).
#include "foundation/Text.h"
#include <QString>
#include <memory>

namespace qm::corwell {

// White space and line breaks removed at both ends.
inline QString trimmed(const QString& s) { return text::trimmedUnicode(s); }
inline bool isBlank(const QString& s) { return trimmed(s).isEmpty(); }

// The part of range r of s left after white space at both ends is dropped.
text::Utf16Range trimmedRange(const QString& s, text::Utf16Range r);

// True when offset does not fall between the two halves of a surrogate pair.
bool isScalarBoundary(const QString& s, qsizetype offset);

// Index of the first occurrence of needle, or -1; exact UTF-16 comparison.
inline qsizetype exactIndexOf(const QString& haystack, const QString& needle, qsizetype from = 0) {
    return haystack.indexOf(needle, from, Qt::CaseSensitive);
}

// The one position at which needle occurs in haystack, or -1 when it occurs nowhere or
// more than once (a second search starts one unit after the first hit, so overlapping
// occurrences count). An empty needle occurs nowhere.
qsizetype exactSingleOccurrence(const QString& haystack, const QString& needle);

// Exact UTF-16 substring search tuned for short needles in long texts: the needle's first
// unit is found with Qt's vectorised character scan, then the rest compared in one go.
class SubstringFinder {
public:
    explicit SubstringFinder(QString needle) : m_needle(std::move(needle)) {}
    const QString& needle() const { return m_needle; }
    qsizetype indexIn(QStringView haystack, qsizetype from = 0) const;
    bool isIn(QStringView haystack) const { return indexIn(haystack) >= 0; }
private:
    QString m_needle;
};

// True when every unit of s is ASCII, a Hangul syllable or one of a few punctuation marks
// (‘ ’ “ ” … ·): characters NFC leaves alone wherever they stand and whose only case change
// is ASCII's. For such a text and every part of it, searchFolded is ASCII lower-casing.
bool foldsAsAscii(QStringView s);

// s with A-Z lowered: searchFolded for a text that folds as ASCII.
QString asciiLowered(const QString& s);

// The form search compares, text::toLowerFull(text::nfc(s), "") (the root locale), without
// a trip through ICU for text that folds as ASCII.
QString searchFolded(const QString& s);

// Runs of White_Space (what ICU's "\s" matches) become one space; none is left at either end.
// With lowered: also the result's searchFolded form when it folds as ASCII, else a null string.
QString collapsedWhiteSpace(const QString& s, QString* lowered = nullptr);

// True when collapsedWhiteSpace(s) folds as ASCII: every unit that is not white space does.
bool foldsAsAsciiOnceCollapsed(QStringView s);

// collapsedWhiteSpace of a text, with its A-Z lowered form beside it, made only as far as it
// is asked for: a snippet needs a few hundred units of a page of thousands. The text must
// outlive the reader and stay unchanged.
class CollapsingReader {
public:
    explicit CollapsingReader(QStringView s) : m_in(s) {}
    // Collapses on until at least `units` units are out or the text is used up.
    void extendTo(qsizetype units);
    // Everything is read: text() is all of collapsedWhiteSpace(s).
    bool complete() const { return m_next == m_in.size(); }
    const QString& text() const { return m_text; }
    const QString& lowered() const { return m_lowered; }
private:
    QStringView m_in;
    qsizetype m_next = 0;
    bool m_pendingSpace = false;
    QString m_text, m_lowered;
};

// Grapheme-cluster boundaries of a text, found only as far as they are asked for. The text
// must outlive the walker and stay unchanged.
class GraphemeWalker {
public:
    explicit GraphemeWalker(const QString& s);
    ~GraphemeWalker();
    GraphemeWalker(const GraphemeWalker&) = delete;
    GraphemeWalker& operator=(const GraphemeWalker&) = delete;
    // The UTF-16 offset where character i starts (i == count: the end), or -1 past the end.
    qsizetype boundary(qsizetype i);
    // True when the text has more than n characters.
    bool hasMoreThan(qsizetype n) { return boundary(n + 1) >= 0; }
private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace qm::corwell
