/*
 * Finds a query in the titles, body texts and table cells of one edition. On the first search of
 * an edition its texts are normalised and given finders, then kept for later searches under a
 * lock. A search normalises the query the same way, visits the texts in order and stops at the
 * limit. Hits are found in normalised text but reported as ranges and excerpts of the stored text.
 */
#include "doctrine-core/DoctrineSearchEngine.h"

#include "doctrine-core/GraphemeWalker.h"
#include "doctrine-core/NormalizedText.h"

#include <QHash>
#include <algorithm>
#include <deque>
#include <optional>

namespace doctrine {

namespace {

// Says where a text came from. The pointers lead into the engine's corpus; block is null for
// titles, component is set for hierarchy titles, and row and column stay -1 outside table cells.
struct Visit {
    const ContentUnit* unit;
    SearchMatchKind kind;
    const ContentBlock* block = nullptr;
    const HierarchyComponent* component = nullptr;
    int64_t row = -1;
    int64_t column = -1;
};

// One text the search visits, with its searchable form.
struct Entry {
    // Built in place (the finder cannot move); a constructor, not aggregate parentheses,
    // which clang 14 cannot compile.
    Entry(const QString* stored, const Visit& visit) : stored(stored), visit(visit) {}
    const QString* stored;
    Visit visit;
    QString text;                                   // normalised, without the map
    std::optional<detail::CanonicalFinder> finder;  // over `text`; none when it is empty
};

}  // namespace

// Holds pointers to strings in the corpus, not copies, so it is usable only while the corpus
// arrays live.
struct DoctrineSearchEngine::EditionTexts {
    std::deque<Entry> entries;  // in visiting order; a deque keeps each finder's text in place
};

namespace {

// Collects the hits of one query across many texts. It keeps references to the key and the result
// vector, so both must outlive it.
class Search {
public:
    Search(const QString& needleKey, int64_t limit, std::vector<SearchResult>& results)
        : m_needleKey(needleKey), m_limit(limit), m_results(results) {}

    bool full() const { return int64_t(m_results.size()) >= m_limit; }

    void searchText(const Entry& entry) {
        if (full() || !entry.finder) return;
        const QString& stored = *entry.stored;
        // The position map is built on the first hit, so texts without a match avoid its cost. It
        // relies on both normalised forms having the same positions.
        std::optional<detail::NormalizedText> mapped;
        for (qsizetype p = 0;;) {
            const auto hit = entry.finder->find(m_needleKey, p);
            if (!hit) return;
            if (!mapped) mapped.emplace(stored);
            const auto range = mapped->originalRange(hit->first, hit->second);
            if (!range) return;
            m_results.push_back(result(stored, *range, entry.visit));
            // Continues after the hit, so matches do not overlap: "aa" in "aaaa" is found at 0 and
            // 2. The minimum step of 1 keeps the loop moving even for a hit of length 0.
            p = hit->first + std::max<qsizetype>(hit->second, 1);
            if (p >= entry.text.size() || full()) return;
        }
    }

private:
    static QString excerpt(const QString& stored, const TextOffsetRange& r) {
        // Both ends are clamped to the stored text: a match at location 0 gets no leading context,
        // and one at the end no trailing context.
        qsizetype start = std::max<qsizetype>(qsizetype(r.location) - DoctrineSearchEngine::excerptContext, 0);
        qsizetype end = std::min<qsizetype>(qsizetype(r.location + r.length) + DoctrineSearchEngine::excerptContext,
                                            stored.size());
        // A cut inside a surrogate pair moves outward, so the excerpt holds whole scalars.
        if (start > 0 && stored[start].isLowSurrogate() && stored[start - 1].isHighSurrogate()) --start;
        if (end < stored.size() && stored[end].isLowSurrogate() && stored[end - 1].isHighSurrogate()) ++end;
        return stored.mid(start, end - start);
    }

    static SearchResult result(const QString& stored, const TextOffsetRange& range, const Visit& v) {
        SearchResult r;
        r.editionID = v.unit->editionID;
        r.regulationID = v.unit->regulationID;
        r.unitID = v.unit->id;
        r.matchLocation.kind = v.kind;
        r.matchLocation.originalTextRange = range;
        // These parts tell apart hits in the same unit. For block b1, row 0, column 2 and a match
        // of length 3 at offset 5, the ID ends in b1:0:2:5:3. A regulation title adds no parts,
        // which leaves two colons in a row.
        QStringList parts;
        if (v.block) {
            r.matchLocation.blockID = v.block->id;
            parts << v.block->id.rawValue();
        }
        if (v.component) {
            r.matchLocation.hierarchyComponentID = v.component->id;
            parts << v.component->id;
        }
        if (v.kind == SearchMatchKind::tableCellText) {
            r.matchLocation.tableRow = v.row;
            r.matchLocation.tableColumn = v.column;
            parts << QString::number(v.row) << QString::number(v.column);
        }
        r.sourcePosition = v.block ? v.block->sourcePosition : v.unit->sourcePosition;
        r.excerpt = excerpt(stored, range);
        r.id = v.unit->id.rawValue() + u':' + rawValue(v.kind) + u':' + parts.join(u':') + u':' +
               QString::number(range.location) + u':' + QString::number(range.length);
        return r;
    }

    const QString& m_needleKey;
    const int64_t m_limit;
    std::vector<SearchResult>& m_results;
};

// Strips spaces and tabs at the ends and leaves other characters alone. A string made of nothing
// else gives an empty result, since the first loop runs to the end and the second then stops at
// once.
QString trimSpacesAndTabs(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
    return s.mid(a, b - a);
}

}  // namespace

DoctrineSearchEngine::DoctrineSearchEngine(DoctrineCorpus corpus) : m_corpus(std::move(corpus)) {}
DoctrineSearchEngine::~DoctrineSearchEngine() = default;

std::shared_ptr<const DoctrineSearchEngine::EditionTexts> DoctrineSearchEngine::textsOf(const EditionID& editionID) const {
    // Held for the whole build, so two searches of a new edition do not build it twice. It also
    // keeps other calls from inserting into the hash while the reference to its slot is in use.
    std::lock_guard lock(m_lock);
    auto& kept = m_editions[editionID];
    if (kept) return kept;
    auto texts = std::make_shared<EditionTexts>();
    const auto add = [&](const QString& stored, const Visit& visit) {
        Entry& e = texts->entries.emplace_back(&stored, visit);
        e.text = detail::NormalizedText(stored, detail::NormalizedText::Map::without).text();
        // The text must be in its final place before the finder is made over it. An empty text
        // keeps its entry but gets no finder, and searchText skips it.
        if (!e.text.isEmpty()) e.finder.emplace(e.text);
    };
    // Visiting order is result order: for each unit its regulation's title, its hierarchy titles,
    // then each block's body text and cells row by row. A matching regulation title therefore
    // yields hits for each of its units.
    for (const ContentUnit* u : m_corpus.unitsOfEdition(editionID)) {
        const ContentUnit& unit = *u;
        // The first regulation of the ID names the unit's regulation.
        if (const Regulation* r = m_corpus.firstRegulation(unit.regulationID))
            add(r->displayName, Visit{u, SearchMatchKind::regulationTitle});
        for (const auto& component : unit.hierarchy)
            add(component.displayTitle, Visit{u, SearchMatchKind::hierarchyTitle, nullptr, &component});
        for (const auto& block : unit.blocks) {
            if (block.rawText) add(*block.rawText, Visit{u, SearchMatchKind::bodyText, &block});
            if (!block.table) continue;
            const auto& rows = block.table->rows;
            for (size_t r = 0; r < rows.size(); ++r)
                for (size_t c = 0; c < rows[r].size(); ++c)
                    add(rows[r][c].rawText,
                        Visit{u, SearchMatchKind::tableCellText, &block, nullptr, int64_t(r), int64_t(c)});
        }
    }
    if (texts->entries.empty()) {  // an unknown edition is not remembered
        // Removing the slot ends the life of the reference kept, so the local pointer is returned
        // instead; it is empty but not null.
        m_editions.remove(editionID);
        return texts;
    }
    kept = std::move(texts);
    return kept;
}

std::vector<SearchResult> DoctrineSearchEngine::search(const QString& query, const EditionID& editionID,
                                                       int64_t limit) const {
    std::vector<SearchResult> results;
    if (limit <= 0) return results;
    // Trimming follows normalisation, so spaces or tabs that normalising leaves at the ends go
    // too. A query of blanks ends up empty and finds nothing.
    const QString needle = trimSpacesAndTabs(detail::NormalizedText(query).text());
    if (needle.isEmpty()) return results;
    const QString needleKey = detail::clusterwiseNfc(needle);

    const auto texts = textsOf(editionID);
    Search s(needleKey, limit, results);
    for (const Entry& entry : texts->entries) {
        s.searchText(entry);
        if (s.full()) break;
    }
    return results;
}

}  // namespace doctrine
