/*
 * Walks a text by grapheme clusters with ICU's character break iterator, counting offsets in
 * UTF-16 units. Each object points the thread's one shared iterator at its own text, so only the
 * newest object on a thread may be used. The text is wrapped rather than copied and must outlive
 * the object unchanged.
 */
#include "editing-engine/LocalEditingEngineSupport.h"

#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/utext.h>

namespace qm::local_engine {

namespace {
// Creating a break iterator costs far more than a short text: one per thread.
icu::BreakIterator& characterIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), st));
        if (U_FAILURE(st)) throw std::runtime_error("grapheme break iterator");
        return bi;
    }();
    return *it;
}

// DONE means there is no boundary on that side; preceding() then answers 0 and following() the
// text's length.
qsizetype orEnd(int32_t boundary, qsizetype end) {
    return boundary == icu::BreakIterator::DONE ? end : qsizetype(boundary);
}
}  // namespace

struct GraphemeBoundaries::State {
    UText ut = UTEXT_INITIALIZER;
    icu::BreakIterator* it = nullptr;
    qsizetype size = 0;
};

GraphemeBoundaries::GraphemeBoundaries(const QString& text) : m_state(new State) {
    UErrorCode st = U_ZERO_ERROR;
    utext_openUChars(&m_state->ut, reinterpret_cast<const UChar*>(text.constData()), text.size(), &st);
    m_state->it = &characterIterator();
    m_state->it->setText(&m_state->ut, st);
    // ICU calls do nothing once st holds a failure, so this one check covers both the opening and
    // setText. The destructor does not run when a constructor throws, hence the explicit close.
    if (U_FAILURE(st)) {
        utext_close(&m_state->ut);
        throw std::runtime_error("grapheme break iterator");
    }
    m_state->size = text.size();
    m_state->it->first();
}

GraphemeBoundaries::~GraphemeBoundaries() { utext_close(&m_state->ut); }

qsizetype GraphemeBoundaries::next() {
    const int32_t b = m_state->it->next();
    return b == icu::BreakIterator::DONE ? -1 : qsizetype(b);
}

// Like preceding() and following(), this moves the iterator, so a later next() continues from the
// new place.
bool GraphemeBoundaries::isBoundary(qsizetype offset) { return m_state->it->isBoundary(int32_t(offset)); }

qsizetype GraphemeBoundaries::preceding(qsizetype offset) { return orEnd(m_state->it->preceding(int32_t(offset)), 0); }

qsizetype GraphemeBoundaries::following(qsizetype offset) {
    return orEnd(m_state->it->following(int32_t(offset)), m_state->size);
}

}  // namespace qm::local_engine
