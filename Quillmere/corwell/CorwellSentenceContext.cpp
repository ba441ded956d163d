#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellText.h"
#include "foundation/Regex.h"
#include <stdexcept>
#include <unicode/brkiter.h>
#include <unicode/utext.h>
#include <utility>

namespace qm {

namespace {

using Sentence = CorwellSentenceContext::Sentence;

const text::Regex& referenceExpression() {
    static const text::Regex re(QStringLiteral(
        R"(^[1-3]?\s*[\p{L}\p{M}]+(?:\s+[\p{L}\p{M}]+)*\s*[0-9]{1,3}:[0-9]{1,3}(?:\s*[-–~;,]\s*[0-9:]+)*$)"));
    return re;
}

Sentence sentenceAt(const QString& s, text::Utf16Range r) { return {s.mid(r.location, r.length), r}; }

bool endsWithOpeningAfterTerminal(const QString& t) {
    return t.endsWith(QStringLiteral(".(")) || t.endsWith(QStringLiteral("!(")) || t.endsWith(QStringLiteral("?("));
}

bool isWhiteSpaceOnly(const QString& s, qsizetype from, qsizetype to) {
    return corwell::trimmedRange(s, {from, to - from}).length == 0;
}

// Sentence break iterators are costly to create and not thread-safe: one per thread. The
// root locale: the split must not change with the user's language.
icu::BreakIterator& sentenceIterator() {
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode st = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> bi(icu::BreakIterator::createSentenceInstance(icu::Locale(""), st));
        if (U_FAILURE(st)) throw std::runtime_error("sentence break iterator");
        return bi;
    }();
    return *it;
}

// The sentences of a text one at a time, each as it finally stands (a reference after it
// already joined), reading the text only as far as asked. Uses the thread's one iterator:
// one reader at a time per thread; the text must outlive it unchanged.
class SentenceReader {
public:
    explicit SentenceReader(const QString& s) : m_s(s) {
        if (s.isEmpty()) return;
        UErrorCode st = U_ZERO_ERROR;
        utext_openUChars(&m_ut, reinterpret_cast<const UChar*>(s.constData()), s.size(), &st);
        m_it = &sentenceIterator();
        m_it->setText(&m_ut, st);
        if (U_FAILURE(st)) {
            utext_close(&m_ut);
            throw std::runtime_error("sentence break iterator");
        }
        m_start = m_it->first();
        m_done = false;
    }
    ~SentenceReader() {
        if (m_it) utext_close(&m_ut);
    }
    SentenceReader(const SentenceReader&) = delete;
    SentenceReader& operator=(const SentenceReader&) = delete;

    std::optional<Sentence> next() {
        if (!m_pending) m_pending = raw();
        if (!m_pending) return std::nullopt;
        for (;;) {
            std::optional<Sentence> cur = raw();
            if (!cur) return std::exchange(m_pending, std::nullopt);
            Sentence& prev = *m_pending;
            // The sentence break falls after ".(": join the reference back to the sentence before it.
            const qsizetype gap = cur->range.location - prev.range.end();
            const qsizetype close = cur->text.indexOf(u')');
            // A reference holds a colon; the expression runs only on what may be one.
            if (!endsWithOpeningAfterTerminal(prev.text) || gap < 0 ||
                !isWhiteSpaceOnly(m_s, prev.range.end(), cur->range.location) || close < 0 || gap + close + 1 > 100 ||
                !QStringView(cur->text).left(close).contains(u':') ||
                !referenceExpression().matchesWhole(corwell::trimmed(cur->text.left(close)))) {
                Sentence done = std::move(prev);
                m_pending = std::move(cur);
                return done;
            }
            const qsizetype joinedEnd = cur->range.location + close + 1;
            prev = sentenceAt(m_s, {prev.range.location, joinedEnd - prev.range.location});
            const auto rest = corwell::trimmedRange(m_s, {joinedEnd, cur->range.end() - joinedEnd});
            if (rest.length == 0) continue;  // the joined sentence against the next one
            Sentence done = std::move(prev);
            m_pending = sentenceAt(m_s, rest);
            return done;
        }
    }

private:
    // The break iterator's next sentence that is more than white space, trimmed.
    std::optional<Sentence> raw() {
        while (!m_done) {
            const int32_t end = m_it->next();
            if (end == icu::BreakIterator::DONE) {
                m_done = true;
                break;
            }
            const auto t = corwell::trimmedRange(m_s, {m_start, end - m_start});
            m_start = end;
            if (t.length > 0) return sentenceAt(m_s, t);
        }
        return std::nullopt;
    }

    const QString& m_s;
    UText m_ut = UTEXT_INITIALIZER;
    icu::BreakIterator* m_it = nullptr;
    qsizetype m_start = 0;
    bool m_done = true;
    std::optional<Sentence> m_pending;
};

}  // namespace

std::vector<Sentence> CorwellSentenceContext::sentences(const QString& s) {
    std::vector<Sentence> out;
    SentenceReader reader(s);
    while (auto sentence = reader.next()) out.push_back(std::move(*sentence));
    return out;
}

CorwellSearchContext CorwellSentenceContext::context(const QString& s, const std::vector<Sentence>& sentences,
                                                     size_t k) {
    const size_t n = sentences.size();
    const size_t first = k > 0 ? k - 1 : 0;
    const size_t last = k + 1 < n ? k + 1 : k;
    const qsizetype start = sentences[first].range.location;
    return {k > 0 ? sentences[k - 1].text : QString(), sentences[k].text,
            k + 1 < n ? sentences[k + 1].text : QString(), s.mid(start, sentences[last].range.end() - start)};
}

std::optional<CorwellSearchContext> CorwellSentenceContext::best(const QString& s, const QStringList& tokens) {
    // Sentences are read only up to the one after the first that holds every token.
    std::vector<corwell::SubstringFinder> finders(tokens.begin(), tokens.end());
    SentenceReader reader(s);
    std::vector<Sentence> list;
    size_t winner = 0;
    qsizetype winnerCount = -1;
    bool complete = false;
    while (auto sentence = reader.next()) {
        list.push_back(std::move(*sentence));
        if (complete) break;  // the winner's next sentence, for its context
        const QString folded = corwell::searchFolded(list.back().text);
        qsizetype count = 0;
        for (const auto& finder : finders)
            if (finder.isIn(folded)) ++count;
        if (count > winnerCount) {
            winner = list.size() - 1;
            winnerCount = count;
            // Every token: no later sentence can do better, and the first best one wins.
            complete = count == tokens.size();
        }
    }
    if (list.empty()) return std::nullopt;
    return context(s, list, winner);
}

}  // namespace qm
