/*
 * Segments, normalizes, case-maps and trims QString text through ICU, and implements
 * GraphemeBoundaries for stepping through one text. Break iterators are kept per thread and
 * pointed at the caller's characters anew for each call, so a text must stay alive and unchanged
 * while it is being walked. Normalization and case mapping go through a read-only alias and copy
 * the result into a new QString. Positions in and out are UTF-16 offsets, which ICU handles as
 * 32-bit integers.
 */
#include "Text.h"
#include "TextIcu.h"
#include "GraphemeBoundaries.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>
#include <unicode/utext.h>

namespace qm::text {
using detail::alias;
using detail::fromIcu;

namespace {

// Turns an ICU failure into an exception naming the step. ICU warnings do not count as failures
// and pass.
void check(UErrorCode st, const char* what) {
    if (U_FAILURE(st)) throw std::runtime_error(std::string(what) + ": " + u_errorName(st));
}

std::unique_ptr<icu::BreakIterator> newCharacterIterator() {
    UErrorCode st = U_ZERO_ERROR;
    // The root locale keeps cluster boundaries independent of the user's language settings.
    std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
    check(st, "grapheme break iterator");
    return bi;
}

// Break iterators are costly to create and not thread-safe: one per thread and kind.
icu::BreakIterator& characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = newCharacterIterator();
    return *it;
}

// A GraphemeBoundaries keeps its iterator between calls: one of its own, so that the
// functions here may run while it is alive.
icu::BreakIterator& boundariesIterator() {
    // All GraphemeBoundaries on a thread share this one iterator, so creating a second one
    // redirects the first. Use one at a time per thread.
    thread_local std::unique_ptr<icu::BreakIterator> it = newCharacterIterator();
    return *it;
}

// Keeps one iterator per locale name and thread; a null locale shares the entry of "".
icu::BreakIterator& sentenceIterator(const char* locale) {
    thread_local std::map<std::string, std::unique_ptr<icu::BreakIterator>> cache;
    auto& slot = cache[locale ? locale : ""];
    // If creation fails, check throws and the slot stays empty, so the next call tries again.
    if (!slot) {
        UErrorCode st = U_ZERO_ERROR;
        slot.reset(icu::BreakIterator::createSentenceInstance(icu::Locale(locale ? locale : ""), st));
        check(st, "sentence break iterator");
    }
    return *slot;
}

// Points a break iterator at s without copying; closes the UText on scope exit.
class BoundText {
public:
    BoundText(icu::BreakIterator& bi, const QString& s) : m_bi(bi) {
        UErrorCode st = U_ZERO_ERROR;
        utext_openUChars(&m_ut, reinterpret_cast<const UChar*>(s.constData()), s.size(), &st);
        check(st, "utext_openUChars");
        // ICU makes a shallow clone of the UText: m_ut may be closed later, but the characters of
        // s are still read in place.
        m_bi.setText(&m_ut, st);
        check(st, "BreakIterator::setText");
    }
    // The iterator stays bound to the old text, which may soon be gone, so it must get a new
    // setText before it is moved again.
    ~BoundText() { utext_close(&m_ut); }
    icu::BreakIterator* operator->() { return &m_bi; }
private:
    icu::BreakIterator& m_bi;
    // utext_openUChars requires an initialized UText, so this initializer must stay.
    UText m_ut = UTEXT_INITIALIZER;
};

// The ranges touch each other and cover all of s. "e" + U+0301 + "a" gives {0,2} and {2,1} by
// grapheme.
std::vector<Utf16Range> breakRanges(icu::BreakIterator& bi, const QString& s) {
    std::vector<Utf16Range> out;
    if (s.isEmpty()) return out;
    BoundText t(bi, s);
    int32_t start = t->first();
    for (int32_t end = t->next(); end != icu::BreakIterator::DONE; start = end, end = t->next())
        out.push_back({start, end - start});
    return out;
}

// instance is one of ICU's getters; the normalizer it returns is a shared object owned by ICU and
// must not be deleted.
QString normalize(const icu::Normalizer2* (*instance)(UErrorCode&), const QString& s) {
    UErrorCode st = U_ZERO_ERROR;
    const icu::Normalizer2* n = instance(st);
    check(st, "normalizer");
    const icu::UnicodeString src = alias(s);
    // Text already in the form is returned as is, without building a new string. An error in this
    // test is not final: st is reset and the full normalization decides.
    if (n->isNormalized(src, st) && U_SUCCESS(st)) return s;
    st = U_ZERO_ERROR;
    const icu::UnicodeString out = n->normalize(src, st);
    check(st, "normalize");
    return fromIcu(out);
}

}  // namespace

std::vector<Utf16Range> graphemeRanges(const QString& s) {
    return breakRanges(characterIterator(), s);
}

QStringList graphemes(const QString& s) {
    QStringList out;
    for (const auto& r : graphemeRanges(s)) out.append(s.mid(r.location, r.length));
    return out;
}

// Counts boundaries after the first, which equals the number of clusters, without building the
// ranges.
qsizetype graphemeCount(const QString& s) {
    if (s.isEmpty()) return 0;
    BoundText t(characterIterator(), s);
    qsizetype n = 0;
    t->first();
    while (t->next() != icu::BreakIterator::DONE) ++n;
    return n;
}

// Offsets outside the text are clamped to its ends. In "e" + U+0301 + "a", offset 1 lies inside
// the first cluster and rounds down to 0.
qsizetype graphemeBoundaryAtOrBefore(const QString& s, qsizetype offset) {
    if (offset <= 0) return 0;
    if (offset >= s.size()) return s.size();
    BoundText t(characterIterator(), s);
    return t->isBoundary(int32_t(offset)) ? offset : t->preceding(int32_t(offset));
}

// The mirror case: in the same text, offset 1 rounds up to 2.
qsizetype graphemeBoundaryAtOrAfter(const QString& s, qsizetype offset) {
    if (offset <= 0) return 0;
    if (offset >= s.size()) return s.size();
    BoundText t(characterIterator(), s);
    return t->isBoundary(int32_t(offset)) ? offset : t->following(int32_t(offset));
}

// Spaces after a sentence belong to its range, so the ranges join without gaps.
std::vector<Utf16Range> sentenceRanges(const QString& s, const char* locale) {
    return breakRanges(sentenceIterator(locale), s);
}

QString nfc(const QString& s) { return normalize(&icu::Normalizer2::getNFCInstance, s); }
QString nfd(const QString& s) { return normalize(&icu::Normalizer2::getNFDInstance, s); }
QString nfkc(const QString& s) { return normalize(&icu::Normalizer2::getNFKCInstance, s); }

bool isNfc(const QString& s) {
    UErrorCode st = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(st);
    check(st, "normalizer");
    const bool yes = n->isNormalized(alias(s), st);
    check(st, "isNormalized");
    return yes;
}

bool canonicallyEqual(const QString& a, const QString& b) {
    // Identical strings skip normalization. Otherwise U+00E9 and "e" + U+0301 compare equal, as
    // both become U+00E9.
    return a == b || nfc(a) == nfc(b);
}

QString foldCase(const QString& s) {
    icu::UnicodeString u = alias(s);
    // ICU copies an aliased buffer before writing, so the caller's string is not changed.
    u.foldCase(U_FOLD_CASE_DEFAULT);
    return fromIcu(u);
}

// The locale can change the result: "i" becomes a dotted capital in Turkish. The length can change
// too, as "ß" becomes "SS".
QString toUpperFull(const QString& s, const char* locale) {
    icu::UnicodeString u = alias(s);
    u.toUpper(icu::Locale(locale ? locale : ""));
    return fromIcu(u);
}

// Lowercasing looks at context: a capital sigma at the end of a word becomes the final form.
QString toLowerFull(const QString& s, const char* locale) {
    icu::UnicodeString u = alias(s);
    u.toLower(icu::Locale(locale ? locale : ""));
    return fromIcu(u);
}

bool isUnicodeWhitespace(char32_t c) {
    return u_isUWhiteSpace(UChar32(c));
}

bool isWhitespaceOrNewline(char32_t c) {
    // Space separators, tab, the line-break controls and line/paragraph separators.
    const int8_t type = u_charType(UChar32(c));
    // Tab, the line breaks and U+0085 are control characters by category, so they have to be
    // listed by value.
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR ||
           (c >= 0x09 && c <= 0x0D) || c == 0x85;
}

QString trimmedUnicode(const QString& s) {
    const auto* u = reinterpret_cast<const UChar*>(s.constData());
    const int32_t n = int32_t(s.size());
    int32_t start = 0;
    while (start < n) {
        int32_t next = start;
        UChar32 c;
        // Reads a whole code point, joining surrogate pairs. start moves past it only once it is
        // known to be whitespace.
        U16_NEXT(u, next, n, c);
        if (!u_isUWhiteSpace(c)) break;
        start = next;
    }
    int32_t end = n;
    while (end > start) {
        int32_t prev = end;
        UChar32 c;
        // Bounded by start, so the backward scan cannot reenter the part already trimmed. For
        // all-whitespace text start equals n, this loop never runs and the result is empty.
        U16_PREV(u, start, prev, c);
        if (!u_isUWhiteSpace(c)) break;
        end = prev;
    }
    if (start == 0 && end == n) return s;
    return s.mid(start, end - start);
}

// An unpaired surrogate is kept as its own value. The result can be shorter than s: "a" plus one
// emoji outside the BMP is three units but two entries.
std::vector<char32_t> codePoints(const QString& s) {
    const auto* u = reinterpret_cast<const UChar*>(s.constData());
    const int32_t n = int32_t(s.size());
    std::vector<char32_t> out;
    out.reserve(size_t(n));
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U16_NEXT(u, i, n, c);
        out.push_back(char32_t(c));
    }
    return out;
}

}  // namespace qm::text

namespace qm {

struct GraphemeBoundaries::State {
    UText ut = UTEXT_INITIALIZER;
    // Borrowed from the creating thread's storage, so the object must be used on that thread and
    // must not outlive it.
    icu::BreakIterator* it = nullptr;
    qsizetype size = 0;
};

// Reads the text in place without copying, so the QString must outlive this object unmodified.
GraphemeBoundaries::GraphemeBoundaries(const QString& text) : m_state(new State) {
    UErrorCode st = U_ZERO_ERROR;
    utext_openUChars(&m_state->ut, reinterpret_cast<const UChar*>(text.constData()), text.size(), &st);
    m_state->it = &text::boundariesIterator();
    m_state->it->setText(&m_state->ut, st);
    if (U_FAILURE(st)) {
        // The destructor does not run when a constructor throws, so the UText is closed here.
        utext_close(&m_state->ut);
        throw std::runtime_error("grapheme break iterator");
    }
    m_state->size = text.size();
    // Starts at offset 0, so the first next() returns the end of the first cluster.
    m_state->it->first();
}

GraphemeBoundaries::~GraphemeBoundaries() { utext_close(&m_state->ut); }

// For "e" + U+0301 + "a" successive calls give 2, 3 and -1.
qsizetype GraphemeBoundaries::next() {
    const int32_t b = m_state->it->next();
    return b == icu::BreakIterator::DONE ? -1 : qsizetype(b);
}

// This query also moves the iterator, as do preceding and following, so a later next() continues
// from where it stopped.
bool GraphemeBoundaries::isBoundary(qsizetype offset) { return m_state->it->isBoundary(int32_t(offset)); }

qsizetype GraphemeBoundaries::preceding(qsizetype offset) {
    const int32_t b = m_state->it->preceding(int32_t(offset));
    // Nothing before the offset gives 0, the start of the text, rather than -1 as in next().
    return b == icu::BreakIterator::DONE ? 0 : qsizetype(b);
}

qsizetype GraphemeBoundaries::following(qsizetype offset) {
    const int32_t b = m_state->it->following(int32_t(offset));
    // Nothing after the offset gives the text's length, so callers get a usable end position.
    return b == icu::BreakIterator::DONE ? m_state->size : qsizetype(b);
}

}  // namespace qm
