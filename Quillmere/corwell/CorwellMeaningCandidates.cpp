// The meaning search's local half: the sentence index and the scoring of candidate passages.
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonService.h"
#include "corwell/CorwellText.h"
#include <algorithm>
#include <cmath>

namespace qm {

namespace {

constexpr int64_t kMaxPerSermon = 4;
// Centres within a sermon must be at least this far apart, so sentences 3 and 4 can't both be
// chosen, while 3 and 5 can.
constexpr int64_t kMinDistance = 2;
constexpr qsizetype kMaxWindowCharacters = 2000;
constexpr int kMaxWeight = 350;

void checkCancel(const CancellationToken* cancel) {
    if (cancel && cancel->isCancelled()) throw CorwellCancelled();
}

struct Scored {
    size_t sermon;  // position in the index
    int64_t number;
    size_t center;
    int64_t score;
};

// The sentences of one sermon that contain the term, ascending.
std::vector<size_t> sentencesHolding(const CorwellMeaningSearch::IndexedSermon& s, const corwell::SubstringFinder& term) {
    std::vector<size_t> out;
    const auto& starts = s.foldedStarts;
    // starts[0] is 0, so subtracting one can't go below the first sentence. With starts 0, 10 and
    // 25, a hit at 12 gives upper_bound index 2 and so sentence 1; the search then resumes at 25.
    for (qsizetype at = term.indexIn(s.foldedText); at >= 0;) {
        // The sentence that holds the hit; then go on from the next sentence.
        const size_t k = size_t(std::upper_bound(starts.begin(), starts.end(), at) - starts.begin()) - 1;
        out.push_back(k);
        if (k + 1 >= starts.size()) break;
        at = term.indexIn(s.foldedText, starts[k + 1]);
    }
    return out;
}

}  // namespace

std::vector<CorwellMeaningSearch::IndexedSermon> CorwellMeaningSearch::index(const std::vector<CorwellSermon>& sermons,
                                                                             const CancellationToken* cancel) {
    std::vector<IndexedSermon> out;
    out.reserve(sermons.size());
    for (const auto& s : sermons) {
        checkCancel(cancel);
        IndexedSermon indexed{s, s.fullText, CorwellSentenceContext::sentences(s.fullText), {}, {}};
        indexed.foldedStarts.reserve(indexed.sentences.size());
        for (const auto& sentence : indexed.sentences) {
            // The separator is added before the start is recorded, so each start points at its
            // sentence's first character: ab and cde become ab, line feed, cde with starts 0 and
            // 3. sentencesHolding relies on these starts being ascending.
            if (!indexed.foldedStarts.empty()) indexed.foldedText += u'\n';
            indexed.foldedStarts.push_back(indexed.foldedText.size());
            indexed.foldedText += fold(sentence.text);
        }
        out.push_back(std::move(indexed));
    }
    return out;
}

// Scores each sentence that holds a term by the terms in it and beside it, then takes the best
// ones greedily under the per-sermon and distance limits. Returns nothing when no term is left
// after folding. The result is in score order and may be shorter than the limit.
std::vector<CorwellMeaningSearch::Candidate> CorwellMeaningSearch::candidates(const std::vector<IndexedSermon>& index,
                                                                              const QStringList& rawTerms, int64_t limit,
                                                                              const CancellationToken* cancel) {
    std::vector<QString> folded;
    for (const auto& t : rawTerms)
        if (QString f = fold(t); !f.isEmpty()) folded.push_back(std::move(f));
    // Terms that fold to the same text would otherwise be credited several times; unique removes
    // only adjacent duplicates, hence the sort.
    std::sort(folded.begin(), folded.end());
    folded.erase(std::unique(folded.begin(), folded.end()), folded.end());
    if (folded.empty()) return {};
    std::vector<corwell::SubstringFinder> matchers(folded.begin(), folded.end());
    const size_t termCount = folded.size();

    // holding[i][t]: the sentences of sermon i that contain term t.
    const size_t n = index.size();
    std::vector<std::vector<std::vector<size_t>>> holding(n, std::vector<std::vector<size_t>>(termCount));
    std::vector<int64_t> documentFrequency(termCount, 0);
    for (size_t i = 0; i < n; ++i) {
        checkCancel(cancel);
        for (size_t t = 0; t < termCount; ++t) {
            holding[i][t] = sentencesHolding(index[i], matchers[t]);
            if (!holding[i][t].empty()) ++documentFrequency[t];
        }
    }
    std::vector<int64_t> weight(termCount);
    // Rare terms weigh more. With 99 sermons, a term found in 9 gets 100 * ln(100 / 10), cut to
    // 230; one found in a single sermon would get 391 and is held at 350; one found in all 99 gets
    // 0. Adding one keeps the divisor above zero.
    for (size_t t = 0; t < termCount; ++t)
        weight[t] = std::min<int64_t>(kMaxWeight, int64_t(std::trunc(100.0 * std::log(double(n + 1) / double(documentFrequency[t] + 1)))));

    std::vector<Scored> scored;
    for (size_t i = 0; i < n; ++i) {
        checkCancel(cancel);
        const auto& s = index[i];
        const size_t count = s.sentenceCount();
        // A term adds to a sentence once: as an own term where the sentence holds it, else
        // as a neighbour term where the sentence before or after does.
        std::vector<int64_t> score(count, 0);
        std::vector<char> hasOwn(count, 0);
        // termCount is no term's index, so it stands for a sentence not yet credited.
        std::vector<size_t> lastTerm(count, termCount);  // marks a sentence already credited for term t
        for (size_t t = 0; t < termCount; ++t) {
            // Own sentences are marked in a full pass before neighbours are credited; otherwise a
            // holder next to another holder could get the lower share as well. At weight 230, an
            // own term adds 630 and a neighbour term 172 + 300 = 472.
            for (size_t k : holding[i][t]) {
                score[k] += weight[t] + 400;
                hasOwn[k] = 1;
                lastTerm[k] = t;
            }
            for (size_t k : holding[i][t]) {
                for (size_t j : {k - 1, k + 1}) {
                    if (j >= count || lastTerm[j] == t) continue;  // k - 1 wraps around at 0
                    score[j] += weight[t] * 3 / 4 + 300;
                    lastTerm[j] = t;
                }
            }
        }
        std::vector<qsizetype> characters(count, -1);  // grapheme counts, on demand
        auto length = [&](size_t k) {
            if (characters[k] < 0) characters[k] = text::graphemeCount(s.sentences[k].text);
            return characters[k];
        };
        for (size_t k = 0; k < count; ++k) {
            // A sentence with neighbour credit alone can't be a centre.
            if (!hasOwn[k]) continue;
            const size_t first = k > 0 ? k - 1 : 0;
            const size_t last = std::min(k + 1, count - 1);
            qsizetype window = 0;
            for (size_t j = first; j <= last; ++j) window += length(j);
            // A window over the limit is passed over whole, not shortened.
            if (window > kMaxWindowCharacters) continue;
            scored.push_back({i, s.sermon.number, k, score[k]});
        }
    }
    // Ties go to the lower sermon number and then to the earlier sentence.
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.number != b.number) return a.number < b.number;
        return a.center < b.center;
    });

    // A limit of zero or less still asks for one candidate.
    const size_t wanted = size_t(std::min<int64_t>(std::max<int64_t>(limit, 1), kMaxCandidates));
    // Points into scored, which must not grow or be reordered from here on.
    std::vector<const Scored*> taken;
    for (const Scored& c : scored) {
        if (taken.size() >= wanted) break;
        int64_t ofSermon = 0;
        bool tooClose = false;
        for (const Scored* t : taken) {
            if (t->sermon != c.sermon) continue;
            ++ofSermon;
            // The smaller centre is subtracted from the larger because size_t can't go negative.
            tooClose = tooClose || (t->center > c.center ? t->center - c.center : c.center - t->center) < size_t(kMinDistance);
        }
        if (ofSermon >= kMaxPerSermon || tooClose) continue;
        taken.push_back(&c);
    }
    std::vector<Candidate> out;
    out.reserve(taken.size());
    for (const Scored* t : taken) {
        const auto& s = index[t->sermon];
        out.push_back({s.sermon, s.text, s.sentences, int64_t(t->center), t->score});
    }
    return out;
}

std::vector<CorwellMeaningCandidate> CorwellSermonService::meaningCandidates(const QStringList& terms, int64_t limit,
                                                                             const CancellationToken* cancel) const {
    checkCancel(cancel);
    std::shared_ptr<const MeaningIndex> index;
    {
        // The lock covers just the pointer copy; the shared pointer keeps the index alive while
        // scoring runs without the lock.
        std::lock_guard lock(m_meaningIndexLock);
        index = m_cachedMeaningIndex;
    }
    if (!index) {
        // Built outside the lock: two first searches may both build it; the first stored wins.
        auto built = std::make_shared<const MeaningIndex>(CorwellMeaningSearch::index(m_library.sermons, cancel));
        checkCancel(cancel);
        std::lock_guard lock(m_meaningIndexLock);
        if (!m_cachedMeaningIndex) m_cachedMeaningIndex = std::move(built);
        index = m_cachedMeaningIndex;
    }
    return CorwellMeaningSearch::candidates(*index, terms, limit, cancel);
}

}  // namespace qm
