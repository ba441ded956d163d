// The literal ("내용 검색") search over titles and prepared pages.
#include "corwell/CorwellSearchResult.h"
#include "corwell/CorwellSentenceContext.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonService.h"
#include "corwell/CorwellText.h"
#include "foundation/Async.h"
#include <algorithm>

namespace qm {

namespace {

constexpr int64_t kMaxResults = 200;
constexpr qsizetype kSnippetLength = 240;
constexpr qsizetype kSnippetLead = 70;

struct Hit {
    const CorwellSermon* sermon;
    const CorwellSermonService::SearchablePage* page;
    int64_t score;
};

QString snippetOf(const QString& input, const QStringList& tokens, bool foldsAsAscii);

bool containsAll(const QString& text, const std::vector<corwell::SubstringFinder>& tokens) {
    return std::all_of(tokens.begin(), tokens.end(), [&](const corwell::SubstringFinder& f) { return f.isIn(text); });
}

}  // namespace

std::vector<CorwellSearchResult> CorwellSermonService::search(const QString& query, int64_t limit,
                                                              const CancellationToken* cancel) const {
    const QString whole = normalized(query);
    const QStringList tokens = whole.split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty()) throw CorwellSermonError::emptySearch();
    const int64_t tokenCount = tokens.size();

    // A page is a hit only when it holds every token; the longest (usually the rarest)
    // token is tested first, so most pages are passed over after one scan.
    QStringList byLength = tokens;
    std::stable_sort(byLength.begin(), byLength.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    std::vector<corwell::SubstringFinder> matchers;
    for (const auto& t : byLength) matchers.emplace_back(t);
    const corwell::SubstringFinder wholeMatcher(whole);

    std::vector<Hit> hits;
    for (size_t i = 0; i < m_library.sermons.size(); ++i) {
        if (cancel && cancel->isCancelled()) throw CorwellCancelled();
        const CorwellSermon& s = m_library.sermons[i];
        const QString& title = m_searchTitles[i];
        const auto& pages = m_pagesBySermon.at(s.number);
        if (wholeMatcher.isIn(title) || containsAll(title, matchers)) {
            // Every token is in the title, so it scores 80 for each.
            if (!pages.empty()) hits.push_back({&s, &pages.front(), 1000 + 80 * tokenCount});
            continue;
        }
        for (const auto& p : pages) {
            if (!containsAll(p.normalizedBody, matchers)) continue;
            // The whole query holds every token, so it can only occur where they all do.
            const bool wholeFound = tokenCount == 1 || wholeMatcher.isIn(p.normalizedBody);
            hits.push_back({&s, &p, 20 * tokenCount + (wholeFound ? 400 : 0)});
        }
    }
    // Only the results kept are put in order (the order is total: a page is hit once).
    const size_t kept = std::min(hits.size(), size_t(std::clamp<int64_t>(limit, 1, kMaxResults)));
    std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(kept), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.sermon->number != b.sermon->number) return a.sermon->number < b.sermon->number;
        return a.page->page->page < b.page->page->page;
    });
    hits.resize(kept);

    // Snippets and contexts only for the results kept.
    std::vector<CorwellSearchResult> results;
    results.reserve(hits.size());
    for (const Hit& h : hits) {
        CorwellSearchResult r;
        r.sermonNumber = h.sermon->number;
        r.volume = h.sermon->volume;
        r.page = h.page->page->page;
        r.koreanTitle = h.sermon->koreanTitle;
        r.englishTitle = h.sermon->englishTitle;
        r.scripture = h.sermon->scripture;
        r.snippet = snippetOf(h.page->page->text, tokens, h.page->textFoldsAsAscii);
        r.score = h.score;
        if (const CorwellSermon* s = sermon(r.sermonNumber))
            if (const CorwellSermonPage* page = s->page(r.page)) r.context = CorwellSentenceContext::best(page->text, tokens);
        results.push_back(std::move(r));
    }
    return results;
}

namespace {

qsizetype earliestToken(const QString& lowered, const QStringList& tokens) {
    qsizetype first = -1;
    for (const auto& token : tokens) {
        const qsizetype at = corwell::SubstringFinder(token).indexIn(lowered);
        if (at >= 0 && (first < 0 || at < first)) first = at;
    }
    return first;
}

QString cut(const QString& s, qsizetype start, qsizetype end) {
    QString out;
    if (start > 0) out += u'…';
    out += QStringView(s).mid(start, end - start);
    if (end < s.size()) out += u'…';
    return out;
}

// The earliest first place of a token in the collapsed, lowered text, collapsing only until
// no token can start before the best one found.
qsizetype earliestToken(corwell::CollapsingReader& reader, const QStringList& tokens) {
    std::vector<corwell::SubstringFinder> finders(tokens.begin(), tokens.end());
    std::vector<bool> found(tokens.size(), false);
    qsizetype longest = 0;
    for (const auto& t : tokens) longest = std::max(longest, t.size());
    qsizetype best = -1, searched = 0;
    for (;;) {
        const QString& lowered = reader.lowered();
        for (size_t k = 0; k < finders.size(); ++k) {
            if (found[k]) continue;
            // A place that ended within the part searched before was found then.
            const qsizetype from = searched == 0 ? 0 : std::max<qsizetype>(0, searched - tokens[qsizetype(k)].size() + 1);
            const qsizetype at = finders[k].indexIn(lowered, from);
            if (at < 0) continue;
            found[k] = true;
            if (best < 0 || at < best) best = at;
        }
        searched = lowered.size();
        // A token not found yet starts too late to come before the best.
        if (reader.complete() || (best >= 0 && best <= searched - longest)) return best;
        reader.extendTo(searched + 1024);
    }
}

QString snippetOf(const QString& input, const QStringList& tokens, bool foldsAsAscii) {
    if (foldsAsAscii) {
        // No marks, no joiners and no line breaks are left: every unit is a character of its
        // own, and lower-casing keeps every unit where it stands.
        corwell::CollapsingReader reader(input);
        reader.extendTo(kSnippetLength + 1);
        if (reader.text().size() <= kSnippetLength) return reader.text();
        const qsizetype anchor = std::max<qsizetype>(0, earliestToken(reader, tokens));
        const qsizetype start = anchor > kSnippetLead ? anchor - kSnippetLead : 0;
        // One unit past the cut tells whether the text goes on.
        reader.extendTo(start + kSnippetLength + 1);
        const QString& s = reader.text();
        return cut(s, start, std::min(start + kSnippetLength, s.size()));
    }
    const QString s = corwell::collapsedWhiteSpace(input);
    // Characters are counted only as far as the cut needs them: pages run to thousands.
    corwell::GraphemeWalker characters(s);
    if (!characters.hasMoreThan(kSnippetLength)) return s;

    const QString lowered = corwell::searchFolded(s);
    const qsizetype first = earliestToken(lowered, tokens);
    // The anchor counts characters of the lower-cased form and is applied to s as it is,
    // no further than its end.
    qsizetype anchor = first < 0 ? 0 : text::graphemeCount(lowered.left(first));
    while (anchor > 0 && characters.boundary(anchor) < 0) --anchor;
    const qsizetype start = anchor > kSnippetLead ? anchor - kSnippetLead : 0;
    qsizetype end = start + kSnippetLength;
    while (characters.boundary(end) < 0) --end;
    return cut(s, characters.boundary(start), characters.boundary(end));
}

}  // namespace

QString CorwellSermonService::snippet(const QString& input, const QStringList& tokens) {
    return snippetOf(input, tokens, corwell::foldsAsAsciiOnceCollapsed(input));
}

}  // namespace qm
