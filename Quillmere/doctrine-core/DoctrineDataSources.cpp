// The data-source protocol's default, its error and summary, and the in-memory source.
#include "doctrine-core/CorpusValidator.h"
#include "doctrine-core/DoctrineSearchEngine.h"
#include "doctrine-core/InMemoryDoctrineDataSource.h"

#include <QSet>

namespace doctrine {

// A source that does not override this answers with an empty optional, which means no picture and
// not a failure.
qm::Task<std::optional<QByteArray>> DoctrineDataSource::assetData(ImageContent) { co_return std::nullopt; }

// DoctrineDataPackSummary

DoctrineDataPackSummary DoctrineDataPackSummary::fromJson(const qm::json::JsonNode& n) {
    return DoctrineDataPackSummary{n[QStringLiteral("packVersion")].toString(), n[QStringLiteral("schemaVersion")].toInt64(),
                                   detail::decodeArray<EditionID>(n[QStringLiteral("editionIDs")], &EditionID::fromJson)};
}

qm::json::JsonValue DoctrineDataPackSummary::toJson() const {
    using qm::json::JsonValue;
    return JsonValue::object(
        {{QStringLiteral("packVersion"), JsonValue::string(packVersion)},
         {QStringLiteral("schemaVersion"), JsonValue::integer(schemaVersion)},
         {QStringLiteral("editionIDs"), detail::encodeArray(editionIDs, [](const EditionID& id) { return id.toJson(); })}});
}

// Mixes the same three fields that operator== compares. A field added to one belongs in the other,
// or equal summaries could hash differently.
size_t qHash(const DoctrineDataPackSummary& v, size_t seed) {
    return detail::Hasher(seed).add(v.packVersion).add(v.schemaVersion).add(v.editionIDs).value();
}

// DoctrineDataSourceError

DoctrineDataSourceError::DoctrineDataSourceError(Kind kind) : m_kind(kind) {
    // Indexed by the enumerator's number: notLoaded is 3 and picks the fourth name. A new kind
    // needs its name at the same place.
    static const char* names[] = {"invalidCorpus", "dataPack", "malformedCorpus", "notLoaded", "missingCorpusFile"};
    m_what = names[int(kind)];
}

DoctrineDataSourceError DoctrineDataSourceError::invalidCorpus(std::vector<CorpusValidationIssue> issues) {
    DoctrineDataSourceError e(Kind::invalidCorpus);
    e.m_issues = std::move(issues);
    return e;
}

DoctrineDataSourceError DoctrineDataSourceError::dataPack(DataPackError error) {
    DoctrineDataSourceError e(Kind::dataPack);
    // The text is read before the error is moved into the optional on the next line; a moved-from
    // error need not still hold it.
    e.m_what += std::string("(") + error.what() + ")";
    e.m_dataPack = std::move(error);
    return e;
}

DoctrineDataSourceError DoctrineDataSourceError::malformedCorpus(QString description) {
    DoctrineDataSourceError e(Kind::malformedCorpus);
    // With the description "bad key", what() reads malformedCorpus(bad key). The text is built
    // before the description is moved away.
    e.m_what += "(" + description.toStdString() + ")";
    e.m_description = std::move(description);
    return e;
}

DoctrineDataSourceError DoctrineDataSourceError::notLoaded() { return DoctrineDataSourceError(Kind::notLoaded); }
DoctrineDataSourceError DoctrineDataSourceError::missingCorpusFile() { return DoctrineDataSourceError(Kind::missingCorpusFile); }

// Compares the kind and the payloads; m_what is left out because it is derived from them.
bool DoctrineDataSourceError::operator==(const DoctrineDataSourceError& o) const {
    return m_kind == o.m_kind && m_issues == o.m_issues && m_dataPack == o.m_dataPack &&
           detail::same(m_description, o.m_description);
}

// InMemoryDoctrineDataSource

InMemoryDoctrineDataSource::InMemoryDoctrineDataSource(DoctrineCorpus corpus, DoctrineDataPackSummary summary)
    : m_corpus(std::move(corpus)), m_summary(std::move(summary)) {}

// Returns a copy made under the lock, so a later load cannot change what the caller holds.
DoctrineDataLoadState InMemoryDoctrineDataSource::currentLoadState() const {
    std::lock_guard lock(m_lock);
    return m_state;
}

void InMemoryDoctrineDataSource::loadNow() {
    // One critical section: nobody ever sees this source loading.
    std::lock_guard lock(m_lock);
    // Validation runs on each load while the lock is held, so readers wait until the outcome is
    // settled.
    auto issues = CorpusValidator::issues(m_corpus);
    if (!issues.empty()) {
        // A failed reload also withdraws what an earlier load served. Readers test m_loaded and
        // not m_state, so the three fields must change together.
        m_loaded.reset();
        m_search.reset();
        m_state = DoctrineDataLoadState::unavailable(DoctrineDataSourceError::invalidCorpus(std::move(issues)));
        return;
    }
    m_loaded = m_corpus;
    // A reload makes a new engine, whose searchable texts are built again as editions are
    // searched. A search already running keeps the old engine through its own pointer.
    m_search = std::make_shared<const DoctrineSearchEngine>(m_corpus);
    m_state = DoctrineDataLoadState::ready(m_summary);
}

// The gate for the data operations: it throws notLoaded unless the last load succeeded. Returning
// by value lets callers walk the arrays after the lock is released.
DoctrineCorpus InMemoryDoctrineDataSource::loaded() const {
    std::lock_guard lock(m_lock);
    if (!m_loaded) throw DoctrineDataSourceError::notLoaded();
    return *m_loaded;  // shares the arrays, copies nothing
}

qm::Task<DoctrineDataLoadState> InMemoryDoctrineDataSource::loadState() { co_return currentLoadState(); }

qm::Task<void> InMemoryDoctrineDataSource::load() {
    loadNow();
    co_return;
}

qm::Task<std::vector<Edition>> InMemoryDoctrineDataSource::editions() { co_return loaded().editions(); }

qm::Task<std::vector<Regulation>> InMemoryDoctrineDataSource::regulations(EditionID edition) {
    // The named copy keeps the arrays alive through the loop. Before C++23, a range-for directly
    // over loaded().regulations() would destroy the temporary corpus before the first pass.
    const DoctrineCorpus corpus = loaded();
    std::vector<Regulation> out;
    for (const auto& r : corpus.regulations())
        if (r.editionID == edition) out.push_back(r);
    co_return out;
}

qm::Task<std::vector<TableOfContentsEntry>> InMemoryDoctrineDataSource::tableOfContents(EditionID edition) {
    co_return loaded().tableOfContents(edition);
}

qm::Task<std::optional<ContentUnit>> InMemoryDoctrineDataSource::unit(ContentUnitID id) {
    const DoctrineCorpus corpus = loaded();
    // The pointer leads into the local corpus, so the unit itself is copied into the result before
    // that corpus goes.
    if (const ContentUnit* u = corpus.unit(id)) co_return *u;
    co_return std::nullopt;
}

qm::Task<std::vector<SearchResult>> InMemoryDoctrineDataSource::search(QString query, EditionID edition, int64_t limit) {
    // The lock covers just the check and the copy of the pointer. The search then runs outside it,
    // so a long search does not hold up loadState() or another reader.
    std::shared_ptr<const DoctrineSearchEngine> engine;
    {
        std::lock_guard lock(m_lock);
        if (!m_loaded) throw DoctrineDataSourceError::notLoaded();
        engine = m_search;
    }
    co_return engine->search(query, edition, limit);
}

qm::Task<std::vector<DoctrineComparisonResult>> InMemoryDoctrineDataSource::comparisons(EditionID from, EditionID to) {
    co_return comparisonsNow(from, to);
}

// Lists the matching crosswalks first, then uncovered source units, then uncovered target units,
// each group in corpus order. With source units s1, s2, s3, target units t1, t2 and one crosswalk
// from s1 to t1, the results are that crosswalk, s2, s3 and t2: four in all.
std::vector<DoctrineComparisonResult> InMemoryDoctrineDataSource::comparisonsNow(const EditionID& from,
                                                                                 const EditionID& to) const {
    const DoctrineCorpus corpus = loaded();
    std::vector<DoctrineComparisonResult> out;
    QSet<ContentUnitID> coveredSource, coveredTarget;
    for (const auto& c : corpus.crosswalks()) {
        // Direction counts: a crosswalk stored from B to A does not serve a request from A to B,
        // and its units then count as uncovered.
        if (!(c.sourceEditionID == from) || !(c.targetEditionID == to)) continue;
        if (auto result = corpus.comparison(c.id)) out.push_back(std::move(*result));
        // Coverage is taken from the crosswalk's own ID lists, so a unit named in several
        // crosswalks is simply inserted again without effect.
        for (const auto& id : c.sourceUnitIDs) coveredSource.insert(id);
        for (const auto& id : c.targetUnitIDs) coveredTarget.insert(id);
    }
    // Units no crosswalk covers await review; they are never called added or deleted.
    auto unmatched = [&](const ContentUnit& u, bool source) {
        const QString side = source ? QStringLiteral(":source:") : QStringLiteral(":target:");
        // The ID is derived from the request and the unit, so repeated calls give the same one:
        // unit u7 of edition A, compared with B, becomes unmatched:A:B:source:u7. The side keeps
        // the two IDs apart when both editions are the same.
        EditionCrosswalk made{CrosswalkID(QStringLiteral("unmatched:") + from.rawValue() + QLatin1Char(':') + to.rawValue() +
                                          side + u.id.rawValue()),
                              from,
                              to,
                              {},
                              {},
                              {ComparisonChange::reviewRequired},
                              CrosswalkReviewStatus::reviewRequired,
                              {}};
        (source ? made.sourceUnitIDs : made.targetUnitIDs).push_back(u.id);
        // The unit stands alone on its side and the other side stays empty, matching the ID list
        // filled just above.
        if (source) out.emplace_back(made, std::vector<ContentUnit>{u}, std::vector<ContentUnit>{});
        else out.emplace_back(made, std::vector<ContentUnit>{}, std::vector<ContentUnit>{u});
    };
    for (const auto& u : corpus.units())
        if (u.editionID == from && !coveredSource.contains(u.id)) unmatched(u, true);
    for (const auto& u : corpus.units())
        if (u.editionID == to && !coveredTarget.contains(u.id)) unmatched(u, false);
    return out;
}

}  // namespace doctrine
