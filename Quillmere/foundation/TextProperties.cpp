// Code point properties and trimming by a character class.
#include "Text.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

namespace qm::text {

namespace {

// Tests whole code points from both ends, so a surrogate pair is never split. If the forward scan
// consumes everything, the backward one does not run and the result is empty.
template <class Pred> QString trimmedBy(const QString& s, Pred isTrimmed) {
    const auto* u = reinterpret_cast<const UChar*>(s.constData());
    const int32_t n = int32_t(s.size());
    int32_t start = 0;
    while (start < n) {
        int32_t next = start;
        UChar32 c;
        U16_NEXT(u, next, n, c);
        if (!isTrimmed(char32_t(c))) break;
        start = next;
    }
    int32_t end = n;
    while (end > start) {
        int32_t prev = end;
        UChar32 c;
        U16_PREV(u, start, prev, c);
        if (!isTrimmed(char32_t(c))) break;
        end = prev;
    }
    // Nothing to trim returns s itself, sharing its data.
    if (start == 0 && end == n) return s;
    return s.mid(start, end - start);
}

}  // namespace

// Tab needs its own test because its category is control, not space separator.
bool isHorizontalWhitespace(char32_t c) {
    return c == U'\t' || u_charType(UChar32(c)) == U_SPACE_SEPARATOR;
}

QString trimmedHorizontalWhitespace(const QString& s) { return trimmedBy(s, isHorizontalWhitespace); }

QString trimmedWhitespaceAndNewlines(const QString& s) { return trimmedBy(s, isWhitespaceOrNewline); }

bool isAlphabetic(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC); }
// The property also covers the digits 0 to 9, "#" and "*", so it does not prove that a character
// is drawn as a picture.
bool isEmoji(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI); }
bool hasEmojiPresentation(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION); }

// Digits, punctuation and combining marks are not Latin here, since their script is Common or
// Inherited. An ICU error also gives false.
bool isLatinScript(char32_t c) {
    UErrorCode st = U_ZERO_ERROR;
    return uscript_getScript(UChar32(c), &st) == USCRIPT_LATIN && U_SUCCESS(st);
}

}  // namespace qm::text
