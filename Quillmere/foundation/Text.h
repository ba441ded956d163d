#pragma once
// Unicode text helpers over ICU. Offsets and ranges are UTF-16 code units (QString indexes).
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace qm::text {

struct Utf16Range {
    qsizetype location = 0;
    qsizetype length = 0;
    qsizetype end() const { return location + length; }
    bool operator==(const Utf16Range&) const = default;
};

// Grapheme clusters (what a user sees as one character).
std::vector<Utf16Range> graphemeRanges(const QString& s);
QStringList graphemes(const QString& s);
qsizetype graphemeCount(const QString& s);
// Rounds a UTF-16 offset down/up to a grapheme boundary.
qsizetype graphemeBoundaryAtOrBefore(const QString& s, qsizetype offset);
qsizetype graphemeBoundaryAtOrAfter(const QString& s, qsizetype offset);
// Sentence boundaries (ICU sentence break iterator), as ranges.
std::vector<Utf16Range> sentenceRanges(const QString& s, const char* locale = "ko");

QString nfc(const QString& s);
QString nfd(const QString& s);
QString nfkc(const QString& s);
bool isNfc(const QString& s);

// Canonical equivalence: equal NFC forms.
bool canonicallyEqual(const QString& a, const QString& b);
// All occurrences of needle in haystack under canonical equivalence, as UTF-16 ranges
// of the original haystack, never splitting a grapheme cluster.
std::vector<Utf16Range> canonicalFindAll(const QString& haystack, const QString& needle);
std::optional<Utf16Range> canonicalFind(const QString& haystack, const QString& needle, qsizetype from = 0);

// How a canonical search compares grapheme clusters: exactly (canonical equivalence only), or
// also ignoring letter case (each cluster fully case-folded, then NFC). Nothing else is folded:
// accents and character widths still count.
enum class CanonicalMatching { exact,
                               caseInsensitive };

// A haystack prepared once for many canonical searches (per keystroke over a long text):
// each cluster's key and the boundaries are computed here, a search only scans the keys.
// Copies share the prepared data; safe to search from several threads.
class CanonicalSearchText {
public:
    CanonicalSearchText() = default;
    CanonicalSearchText(const QString& haystack, CanonicalMatching matching);
    // Non-overlapping occurrences, each continuing after the previous one's end, as UTF-16
    // ranges of the haystack; never splitting a grapheme cluster.
    std::vector<Utf16Range> findAll(const QString& needle) const;
    std::optional<Utf16Range> find(const QString& needle, qsizetype from = 0) const;
    CanonicalMatching matching() const { return m_matching; }

private:
    struct Prepared;
    std::shared_ptr<const Prepared> m_prepared;
    CanonicalMatching m_matching = CanonicalMatching::exact;
};

std::vector<Utf16Range> canonicalFindAll(const QString& haystack, const QString& needle, CanonicalMatching matching);

// Full Unicode case folding (ß -> ss).
QString foldCase(const QString& s);
QString toUpperFull(const QString& s, const char* locale = "");
QString toLowerFull(const QString& s, const char* locale = "");

bool isUnicodeWhitespace(char32_t c);      // White_Space property
bool isWhitespaceOrNewline(char32_t c);    // White_Space plus line separators
QString trimmedUnicode(const QString& s);  // strips White_Space at both ends
// Space, tab and every other space separator (Zs, U+3000 included); no line breaks.
bool isHorizontalWhitespace(char32_t c);
QString trimmedHorizontalWhitespace(const QString& s);
// Strips space separators, tab and the line breaks (isWhitespaceOrNewline) at both ends.
QString trimmedWhitespaceAndNewlines(const QString& s);

// Unicode properties of one code point.
bool isAlphabetic(char32_t c);          // Alphabetic
bool isEmoji(char32_t c);               // Emoji
bool hasEmojiPresentation(char32_t c);  // Emoji_Presentation
bool isLatinScript(char32_t c);         // Script=Latin, as \p{Latin} tests it

// "Standard contains" for user-level search: case- and diacritic-insensitive (full case
// folding, nonspacing marks removed after canonical decomposition), and a match never
// covers part of a Hangul syllable (or any grapheme cluster): "가" is not found in "각".
// The folding does not depend on the locale; Korean text needs no locale tailoring here.
bool standardContains(const QString& haystack, const QString& needle);
std::optional<Utf16Range> standardRangeOf(const QString& haystack, const QString& needle, qsizetype from = 0);

// Iterate code points: index of each code point start in UTF-16.
std::vector<char32_t> codePoints(const QString& s);

}  // namespace qm::text
