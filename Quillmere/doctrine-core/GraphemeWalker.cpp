/*
 * Finds grapheme cluster boundaries in UTF-16 text and uses them to compose text cluster by
 * cluster. The walker answers from neighbouring units where it can; otherwise icu() opens its text
 * once and binds the thread's break iterator to it. Walkers on one thread take that iterator from
 * each other, so icu() must run before each use.
 */
#include "doctrine-core/GraphemeWalker.h"

#include "doctrine-core/DoctrineValueSupport.h"
#include "foundation/Text.h"

#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/utext.h>

namespace doctrine::detail {

namespace {

// One character iterator per thread, shared by the walkers of that thread; the walker that
// used it last is its owner, and another walker rebinds it to its own text before use.
struct SharedIterator {
    std::unique_ptr<icu::BreakIterator> iterator;
    // Only compared, never dereferenced; null means no live walker holds the binding.
    const void* owner = nullptr;
};

SharedIterator& sharedIterator() {
    thread_local SharedIterator shared = [] {
        UErrorCode st = U_ZERO_ERROR;
        SharedIterator s;
        s.iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st)) throw std::runtime_error("grapheme break iterator unavailable");
        return s;
    }();
    return shared;
}

}  // namespace

struct GraphemeWalker::Icu {
    UText text = UTEXT_INITIALIZER;
    ~Icu() { utext_close(&text); }
};

GraphemeWalker::GraphemeWalker(QStringView text) : m_text(text) {}

GraphemeWalker::~GraphemeWalker() {
    SharedIterator& shared = sharedIterator();
    // A later walker may be built at this same address. Were the owner left set, it would pass the
    // check in icu() and read boundaries of the old text.
    if (shared.owner == this) shared.owner = nullptr;
}

GraphemeWalker::Icu& GraphemeWalker::icu() {
    SharedIterator& shared = sharedIterator();
    UErrorCode st = U_ZERO_ERROR;
    if (!m_icu) {
        m_icu = std::make_unique<Icu>();
        utext_openUChars(&m_icu->text, reinterpret_cast<const UChar*>(m_text.data()), m_text.size(), &st);
        if (U_FAILURE(st)) throw std::runtime_error("utext_openUChars failed");
    }
    if (shared.owner != this) {
        shared.iterator->setText(&m_icu->text, st);
        if (U_FAILURE(st)) throw std::runtime_error("BreakIterator::setText failed");
        shared.owner = this;
    }
    return *m_icu;
}

qsizetype GraphemeWalker::next(qsizetype pos) {
    const qsizetype n = m_text.size();
    if (pos >= n) return n;
    // In "ab" the step from 0 is 1 without ICU. In "e" followed by U+0301 the second unit is not
    // simple, so ICU decides and the step ends at 2.
    if (isSimpleUnit(m_text[pos].unicode()) && (pos + 1 == n || isSimpleUnit(m_text[pos + 1].unicode())))
        return pos + 1;
    icu();
    const int32_t b = sharedIterator().iterator->following(int32_t(pos));
    return b == icu::BreakIterator::DONE ? n : qsizetype(b);
}

bool GraphemeWalker::isBoundary(qsizetype pos) {
    // Also keeps the two index reads below within the text.
    if (pos <= 0 || pos >= m_text.size()) return true;
    if (isSimpleUnit(m_text[pos - 1].unicode()) && isSimpleUnit(m_text[pos].unicode())) return true;
    icu();
    return sharedIterator().iterator->isBoundary(int32_t(pos));
}

bool isNfcText(QStringView text) {
    if (isCertainlyNfc(text)) return true;
    UErrorCode st = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(st);
    if (U_FAILURE(st)) throw std::runtime_error("NFC normalizer unavailable");
    const icu::UnicodeString u(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    const bool yes = n->isNormalized(u, st);
    // A failed check counts as not normalized, so callers take the slower path.
    return U_SUCCESS(st) && yes;
}

QString clusterwiseNfc(const QString& text) {
    if (isNfcText(text)) return text;
    QString out;
    out.reserve(text.size());
    GraphemeWalker walker(text);
    for (qsizetype pos = 0; pos < text.size();) {
        const qsizetype end = walker.next(pos);
        // CanonicalFinder builds its haystack key from clusters in the same way, so a needle made
        // here can match it. Positions advance in source units, though "e" with U+0301 adds only
        // one unit to the output.
        out += qm::text::nfc(text.mid(pos, end - pos));
        pos = end;
    }
    return out;
}

}  // namespace doctrine::detail
