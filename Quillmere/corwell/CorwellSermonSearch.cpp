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
    const CorwellSermonPage* page;
    int64_t score;
};

QString titleText(const CorwellSermon& s) {
    QStringList parts{s.koreanTitle};
    if (s.englishTitle) parts << *s.englishTitle;
    if (s.scripture) parts << *s.scripture;
    return CorwellSermonService::normalized(parts.join(u' '));
}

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
    for (const auto& s : m_library.sermons) {
        if (cancel && cancel->isCancelled()) throw CorwellCancelled();
        const QString title = titleText(s);
        if (title.contains(whole) || containsAll(title, matchers)) {
            // Every token is in the title, so it scores 80 for each.
            if (!s.pages.empty()) hits.push_back({&s, &s.pages.front(), 1000 + 80 * tokenCount});
            continue;
        }
        for (const auto& p : m_pagesBySermon.at(s.number)) {
            if (!containsAll(p.normalizedBody, matchers)) continue;
            // The whole query holds every token, so it can only occur where they all do.
            const bool wholeFound = tokenCount == 1 || wholeMatcher.isIn(p.normalizedBody);
            hits.push_back({&s, p.page, 20 * tokenCount + (wholeFound ? 400 : 0)});
        }
    }
    // Only the results kept are put in order (the order is total: a page is hit once).
    const size_t kept = std::min(hits.size(), size_t(std::clamp<int64_t>(limit, 1, kMaxResults)));
    std::partial_sort(hits.begin(), hits.begin() + std::ptrdiff_t(kept), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.sermon->number != b.sermon->number) return a.sermon->number < b.sermon->number;
        return a.page->page < b.page->page;
    });
    hits.resize(kept);

    // Snippets and contexts only for the results kept.
    std::vector<CorwellSearchResult> results;
    results.reserve(hits.size());
    for (const Hit& h : hits) {
        CorwellSearchResult r;
        r.sermonNumber = h.sermon->number;
        r.volume = h.sermon->volume;
        r.page = h.page->page;
        r.koreanTitle = h.sermon->koreanTitle;
        r.englishTitle = h.sermon->englishTitle;
        r.scripture = h.sermon->scripture;
        r.snippet = snippet(h.page->text, tokens);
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

}  // namespace

QString CorwellSermonService::snippet(const QString& input, const QStringList& tokens) {
    QString asciiLowered;
    const QString s = corwell::collapsedWhiteSpace(input, &asciiLowered);
    if (!asciiLowered.isNull()) {
        // No marks, no joiners and no line breaks are left: every unit is a character of its
        // own, and lower-casing keeps every unit where it stands.
        if (s.size() <= kSnippetLength) return s;
        const qsizetype anchor = std::max<qsizetype>(0, earliestToken(asciiLowered, tokens));
        const qsizetype start = anchor > kSnippetLead ? anchor - kSnippetLead : 0;
        return cut(s, start, std::min(start + kSnippetLength, s.size()));
    }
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

}  // namespace qm
