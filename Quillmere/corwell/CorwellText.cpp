/*
 * Trims, searches, folds and collapses UTF-16 text, and finds its character boundaries. Whole-text
 * collapsing and the incremental CollapsingReader share collapseStep, so both split the input
 * alike and a reader's text is a prefix of the full result. The lowered copies keep the same
 * length as the collapsed text, so an offset found in one is valid in the other. GraphemeWalker
 * borrows an iterator that belongs to the thread, which limits how walkers may be used together.
 */
#include "corwell/CorwellText.h"
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>
#include <unicode/utf16.h>

namespace qm::corwell {

namespace {

// Every white-space character is in the BMP: a unit is one when it is one as a code point
// (a surrogate never is).
bool isWhiteSpaceUnit(char16_t c) {
    // Only a few ASCII and Latin-1 characters, and U+1680 to U+3000, can be white space.
    if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    // The range test spares most characters, Hangul syllables among them, the ICU look-up.
    return c == 0x85 || c == 0xA0 || (c >= 0x1680 && c <= 0x3000 && u_isUWhiteSpace(c));
}

bool foldsAsAsciiUnit(char16_t c) {
    return c < 0x80 || (c >= 0xAC00 && c <= 0xD7A3) || c == 0x2018 || c == 0x2019 || c == 0x201C || c == 0x201D ||
           c == 0x2026 || c == 0x00B7;
}

}  // namespace

// For "  ab " and the range {0, 5}, start stops at 2 and end at 4, giving {2, 2}. A range of
// nothing but white space gives length 0 at its end.
text::Utf16Range trimmedRange(const QString& s, text::Utf16Range r) {
    const auto* u = reinterpret_cast<const UChar*>(s.constData());
    int32_t start = int32_t(r.location);
    int32_t end = int32_t(r.end());
    while (start < end) {
        int32_t next = start;
        UChar32 c;
        U16_NEXT(u, next, end, c);
        if (!u_isUWhiteSpace(c)) break;
        start = next;
    }
    while (end > start) {
        int32_t prev = end;
        UChar32 c;
        // Bounded by start, so stepping back never reads a unit outside the range.
        U16_PREV(u, start, prev, c);
        if (!u_isUWhiteSpace(c)) break;
        end = prev;
    }
    return {start, end - start};
}

bool isScalarBoundary(const QString& s, qsizetype offset) {
    if (offset <= 0 || offset >= s.size()) return true;
    return !(s.at(offset - 1).isHighSurrogate() && s.at(offset).isLowSurrogate());
}

qsizetype exactSingleOccurrence(const QString& haystack, const QString& needle) {
    if (needle.isEmpty()) return -1;
    const qsizetype first = exactIndexOf(haystack, needle);
    if (first < 0) return -1;
    // Searching again from first + 1 catches overlaps: "aa" in "aaa" is found at 0 and again at 1,
    // so the result is -1.
    return exactIndexOf(haystack, needle, first + 1) < 0 ? first : -1;
}

qsizetype SubstringFinder::indexIn(QStringView haystack, qsizetype from) const {
    const qsizetype n = m_needle.size();
    if (n == 0) return from <= haystack.size() ? from : -1;
    const QChar head = m_needle.front();
    // Negative when the needle is longer than the haystack; with from at 0 the loop is then
    // skipped and the result is -1.
    const qsizetype last = haystack.size() - n;
    while (from <= last) {
        const qsizetype at = haystack.indexOf(head, from);
        // A head found beyond last has too few units after it for the rest of the needle, and so
        // would any later one.
        if (at < 0 || at > last) return -1;
        if (std::memcmp(haystack.data() + at + 1, m_needle.constData() + 1, size_t(n - 1) * sizeof(QChar)) == 0) return at;
        from = at + 1;
    }
    return -1;
}

bool foldsAsAscii(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return foldsAsAsciiUnit(c.unicode()); });
}

// data() detaches the copy first, so the caller's string is not changed.
QString asciiLowered(const QString& s) {
    QString out = s;
    char16_t* p = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0, n = out.size(); i < n; ++i)
        if (p[i] >= u'A' && p[i] <= u'Z') p[i] = char16_t(p[i] + 32);
    return out;
}

QString searchFolded(const QString& s) {
    return foldsAsAscii(s) ? asciiLowered(s) : text::toLowerFull(text::nfc(s), "");
}

namespace {

// No unit below U+0085 other than those isWhiteSpaceUnit names, and none above U+3000, is
// white space: the runs between are copied without a look-up.
bool mayBeWhiteSpace(char16_t c) { return c <= 0x20 || (c >= 0x85 && c <= 0x3000); }

// One step of collapsing from i: a white-space unit (to be folded into one space), or a run
// [i, end) copied as it is.
struct CollapseStep {
    qsizetype end;
    bool whiteSpace;
};
// Needs i < n, and always returns an end past i, so callers' loops move on. In "a·b" the middle
// dot lies in the range that may be white space but is not, so the steps are "a", "·" and "b",
// each copied.
CollapseStep collapseStep(const char16_t* u, qsizetype n, qsizetype i) {
    qsizetype j = i;
    while (j < n && !mayBeWhiteSpace(u[j])) ++j;
    if (j == i) {
        if (isWhiteSpaceUnit(u[i])) return {i + 1, true};
        ++j;  // a unit in the range that is not white space
    }
    return {j, false};
}

// Needs room for n units in out, and in low when kLowered; otherwise low is not touched and may be
// null. Returns the units written. "  A  b " gives "A b", with "a b" in low: a space is written
// only ahead of a later run, so none is left at either end.
template <bool kLowered>
qsizetype collapse(const char16_t* u, qsizetype n, char16_t* out, char16_t* low, bool& ascii) {
    char16_t* w = out;
    bool pendingSpace = false;
    for (qsizetype i = 0; i < n;) {
        const auto [j, whiteSpace] = collapseStep(u, n, i);
        if (whiteSpace) {
            pendingSpace = true;
            i = j;
            continue;
        }
        if (pendingSpace && w != out) {
            if constexpr (kLowered) low[w - out] = u' ';
            *w++ = u' ';
        }
        pendingSpace = false;
        std::memcpy(w, u + i, size_t(j - i) * sizeof(char16_t));
        if constexpr (kLowered) {
            // Starts at the same offset as w, which keeps the two buffers aligned unit for unit.
            char16_t* l = low + (w - out);
            bool folds = true;
            for (qsizetype k = i; k < j; ++k) {
                const char16_t c = u[k];
                folds &= foldsAsAsciiUnit(c);
                l[k - i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            }
            // One unit that does not fold as ASCII settles it for the whole text; ascii never
            // turns true again.
            ascii = ascii && folds;
        }
        w += j - i;
        i = j;
    }
    return w - out;
}

}  // namespace

QString collapsedWhiteSpace(const QString& in, QString* lowered) {
    const qsizetype n = in.size();
    QString out(n, Qt::Uninitialized);
    const auto* u = reinterpret_cast<const char16_t*>(in.constData());
    auto* w = reinterpret_cast<char16_t*>(out.data());
    bool ascii = true;
    if (!lowered) {
        out.truncate(collapse<false>(u, n, w, nullptr, ascii));
        return out;
    }
    QString low(n, Qt::Uninitialized);
    const qsizetype size = collapse<true>(u, n, w, reinterpret_cast<char16_t*>(low.data()), ascii);
    out.truncate(size);
    low.truncate(size);
    *lowered = ascii ? std::move(low) : QString();
    return out;
}

// White space is accepted even where the unit itself does not fold as ASCII: U+3000 passes because
// collapsing turns it into a plain space or drops it.
bool foldsAsAsciiOnceCollapsed(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return foldsAsAsciiUnit(u) || isWhiteSpaceUnit(u);
    });
}

// Resumes where the last call stopped. On "ab  cd", extendTo(1) copies the whole run "ab" and
// stops with m_next at 2; extendTo(3) then passes both spaces and adds " cd". White space not yet
// stepped over keeps complete() false even when no more text will come out.
void CollapsingReader::extendTo(qsizetype units) {
    const auto* u = reinterpret_cast<const char16_t*>(m_in.data());
    const qsizetype n = m_in.size();
    // Room for what is asked and a little over (a run may pass the mark), never past the text.
    if (const qsizetype room = std::min(n, units + 64); m_text.capacity() < room) {
        m_text.reserve(room);
        m_lowered.reserve(room);
    }
    // The steps of collapse(), one run at a time.
    while (m_text.size() < units && m_next < n) {
        const qsizetype i = m_next;
        const auto [j, whiteSpace] = collapseStep(u, n, i);
        if (whiteSpace) {
            // Kept in a member, so a gap already read is not lost if the input or the call ends
            // before the next run.
            m_pendingSpace = true;
            m_next = j;
            continue;
        }
        if (m_pendingSpace && !m_text.isEmpty()) {
            m_text += u' ';
            m_lowered += u' ';
        }
        m_pendingSpace = false;
        const QStringView run(u + i, j - i);
        m_text += run;
        const qsizetype at = m_lowered.size();
        m_lowered += run;
        // Taken after the append, which may move the buffer; at marks where the new run begins.
        char16_t* l = reinterpret_cast<char16_t*>(m_lowered.data()) + at;
        for (qsizetype k = 0; k < run.size(); ++k)
            if (l[k] >= u'A' && l[k] <= u'Z') l[k] = char16_t(l[k] + 32);
        m_next = j;
    }
}

// Character 0 starts at offset 0, so boundaries begins with it, even for an empty text. The
// iterator pointer is not owned here.
struct GraphemeWalker::State {
    UText ut = UTEXT_INITIALIZER;
    icu::BreakIterator* it = nullptr;
    std::vector<qsizetype> boundaries{0};
    bool done = false;
};

namespace {
// Character break iterators are costly to create and not thread-safe: one per thread.
icu::BreakIterator& characterIterator() {
    // If creation throws, the variable stays uninitialised and the next call on this thread tries
    // again.
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st)) throw std::runtime_error("grapheme break iterator");
        return bi;
    }();
    return *it;
}
}  // namespace

// Points the thread's one iterator at this text. A second walker made on the same thread would
// redirect it, so finish with one before making the next, and use a walker only on the thread that
// made it.
GraphemeWalker::GraphemeWalker(const QString& s) : m_state(new State) {
    UErrorCode st = U_ZERO_ERROR;
    utext_openUChars(&m_state->ut, reinterpret_cast<const UChar*>(s.constData()), s.size(), &st);
    m_state->it = &characterIterator();
    m_state->it->setText(&m_state->ut, st);
    // One check covers both calls, since ICU functions do nothing when handed a status that
    // already failed.
    if (U_FAILURE(st)) throw std::runtime_error("grapheme break iterator");
    m_state->it->first();
    // An empty text has no boundary after 0, so boundary(1) is -1 at once.
    m_state->done = s.isEmpty();
}

GraphemeWalker::~GraphemeWalker() { utext_close(&m_state->ut); }

// Offsets found are kept, so asking again for an earlier character costs no iteration. For "e"
// with a combining acute accent, then "x", the boundaries are 0, 2 and 3: boundary(1) is 2,
// boundary(2) is the end at 3, and boundary(3) is -1.
qsizetype GraphemeWalker::boundary(qsizetype i) {
    auto& b = m_state->boundaries;
    while (qsizetype(b.size()) <= i && !m_state->done) {
        const int32_t next = m_state->it->next();
        if (next == icu::BreakIterator::DONE) m_state->done = true;
        else b.push_back(next);
    }
    return i < qsizetype(b.size()) ? b[size_t(i)] : -1;
}

}  // namespace qm::corwell
