#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellText.h"
#include "foundation/Regex.h"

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

}  // namespace

std::vector<Sentence> CorwellSentenceContext::sentences(const QString& s) {
    std::vector<Sentence> out;
    // The root locale: the split must not change with the user's language.
    for (const auto& r : text::sentenceRanges(s, "")) {
        const auto t = corwell::trimmedRange(s, r);
        if (t.length > 0) out.push_back(sentenceAt(s, t));
    }
    // The sentence break falls after ".(": join the reference back to the sentence before it.
    size_t i = 1;
    while (i < out.size()) {
        Sentence& prev = out[i - 1];
        Sentence& cur = out[i];
        const qsizetype gap = cur.range.location - prev.range.end();
        const qsizetype close = cur.text.indexOf(u')');
        // A reference holds a colon; the expression runs only on what may be one.
        if (!endsWithOpeningAfterTerminal(prev.text) || gap < 0 ||
            !isWhiteSpaceOnly(s, prev.range.end(), cur.range.location) || close < 0 || gap + close + 1 > 100 ||
            !QStringView(cur.text).left(close).contains(u':') ||
            !referenceExpression().matchesWhole(corwell::trimmed(cur.text.left(close)))) {
            ++i;
            continue;
        }
        const qsizetype joinedEnd = cur.range.location + close + 1;
        prev = sentenceAt(s, {prev.range.location, joinedEnd - prev.range.location});
        const auto rest = corwell::trimmedRange(s, {joinedEnd, cur.range.end() - joinedEnd});
        if (rest.length == 0) {
            out.erase(out.begin() + qsizetype(i));   // look at the joined sentence against the next one
            continue;
        }
        cur = sentenceAt(s, rest);
        ++i;
    }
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
    const auto list = sentences(s);
    if (list.empty()) return std::nullopt;
    size_t winner = 0;
    qsizetype winnerCount = -1;
    // Every sentence is a range of s: a text that folds as ASCII is folded once for all.
    const QString foldedWhole = corwell::foldsAsAscii(s) ? corwell::searchFolded(s) : QString();
    for (size_t i = 0; i < list.size(); ++i) {
        const QString folded =
            foldedWhole.isNull() ? corwell::searchFolded(list[i].text) : QString();
        const QStringView view = foldedWhole.isNull()
                                     ? QStringView(folded)
                                     : QStringView(foldedWhole).mid(list[i].range.location, list[i].range.length);
        qsizetype count = 0;
        for (const auto& token : tokens)
            if (view.contains(token)) ++count;
        if (count > winnerCount) {
            winner = i;
            winnerCount = count;
            // Every token: no later sentence can do better, and the first best one wins.
            if (count == tokens.size()) break;
        }
    }
    return context(s, list, winner);
}

}  // namespace qm
