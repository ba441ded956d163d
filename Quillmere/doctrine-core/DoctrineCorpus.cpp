/*
 * Keeps the five arrays in one shared, constant block and answers lookups over them. Two indexes,
 * units by edition and regulations by ID, are built inside that block on first need, so copies of
 * a corpus share them too. The other lookups scan the arrays in stored order, and a comparison
 * resolves a crosswalk's unit IDs to copies of the units. Decoding and encoding pass through the
 * JSON tree, one key for each array.
 */
#include "doctrine-core/DoctrineCorpus.h"

#include <QHash>
#include <QSet>

namespace doctrine {
using qm::json::JsonNode;
using qm::json::JsonValue;

// A default corpus points at an empty block and not at null, because the accessors dereference
// m_data without a check.
DoctrineCorpus::DoctrineCorpus() : m_data(std::make_shared<const Data>()) {}

DoctrineCorpus::DoctrineCorpus(std::vector<Edition> editions, std::vector<Regulation> regulations,
                               std::vector<ContentUnit> units, std::vector<TableOfContentsEntry> tableOfContents,
                               std::vector<EditionCrosswalk> crosswalks) {
    // Filled while still mutable, then published as pointer to const. The index holds pointers to
    // elements of these vectors, so nothing may add to or reorder them afterwards.
    auto data = std::make_shared<Data>();
    data->editions = std::move(editions);
    data->regulations = std::move(regulations);
    data->units = std::move(units);
    data->tableOfContents = std::move(tableOfContents);
    data->crosswalks = std::move(crosswalks);
    m_data = std::move(data);
}

// call_once lets concurrent first callers wait for a single build. The index fields are mutable
// because the shared block is const.
const DoctrineCorpus::Data& DoctrineCorpus::indexed() const {
    std::call_once(m_data->indexOnce, [this] {
        for (const auto& u : units()) m_data->unitsByEdition[u.editionID].push_back(&u);
        // The first regulation with an ID wins; a later duplicate leaves the entry as it is.
        for (const auto& r : regulations())
            if (!m_data->regulationsByID.contains(r.id)) m_data->regulationsByID.insert(r.id, &r);
    });
    return *m_data;
}

// The returned reference, and the pointers in it, hold as long as some corpus sharing this block
// lives. An edition without units yields the static empty vector, so the const lookup adds no
// entry.
const std::vector<const ContentUnit*>& DoctrineCorpus::unitsOfEdition(const EditionID& edition) const {
    static const std::vector<const ContentUnit*> none;
    const auto& index = indexed().unitsByEdition;
    const auto it = index.constFind(edition);
    return it == index.constEnd() ? none : *it;
}

// An unknown ID gives nullptr, the default value of the hash's pointer type.
const Regulation* DoctrineCorpus::firstRegulation(const RegulationID& id) const {
    return indexed().regulationsByID.value(id);
}

const ContentUnit* DoctrineCorpus::unit(const ContentUnitID& id) const {
    for (const auto& u : units())
        if (u.id == id) return &u;
    return nullptr;
}

std::vector<TableOfContentsEntry> DoctrineCorpus::tableOfContents(const EditionID& edition) const {
    // Contents entries name a unit and no edition here, so the edition's unit IDs are gathered
    // first and the entries filtered by them.
    QSet<ContentUnitID> ids;
    for (const auto& u : units())
        if (u.editionID == edition) ids.insert(u.id);
    std::vector<TableOfContentsEntry> out;
    for (const auto& e : tableOfContents())
        if (ids.contains(e.unitID)) out.push_back(e);
    return out;
}

std::optional<DoctrineComparisonResult> DoctrineCorpus::comparison(const CrosswalkID& id) const {
    const EditionCrosswalk* crosswalk = nullptr;
    for (const auto& c : crosswalks()) {
        if (c.id == id) {
            crosswalk = &c;
            break;
        }
    }
    if (!crosswalk) return std::nullopt;
    // Maps an ID to its first unit once, so resolving long ID lists does not rescan the units for
    // each ID.
    QHash<ContentUnitID, const ContentUnit*> byID;
    for (const auto& u : units())
        if (!byID.contains(u.id)) byID.insert(u.id, &u);
    auto resolve = [&](const std::vector<ContentUnitID>& ids) {
        std::vector<ContentUnit> out;
        for (const auto& unitID : ids)
            if (const ContentUnit* u = byID.value(unitID)) out.push_back(*u);
        return out;
    };
    return DoctrineComparisonResult(*crosswalk, resolve(crosswalk->sourceUnitIDs), resolve(crosswalk->targetUnitIDs));
}

bool DoctrineCorpus::operator==(const DoctrineCorpus& o) const {
    // Copies sharing one block are equal without a walk. Otherwise the arrays are compared element
    // by element, so the same units in another order make a different corpus.
    if (m_data == o.m_data) return true;
    return editions() == o.editions() && regulations() == o.regulations() && units() == o.units() &&
           tableOfContents() == o.tableOfContents() && crosswalks() == o.crosswalks();
}

DoctrineCorpus DoctrineCorpus::fromJson(const JsonNode& n) {
    auto editions = detail::decodeArray<Edition>(n[QStringLiteral("editions")], &Edition::fromJson);
    auto regulations = detail::decodeArray<Regulation>(n[QStringLiteral("regulations")], &Regulation::fromJson);
    auto units = detail::decodeArray<ContentUnit>(n[QStringLiteral("units")], &ContentUnit::fromJson);
    auto toc = detail::decodeArray<TableOfContentsEntry>(n[QStringLiteral("tableOfContents")],
                                                         &TableOfContentsEntry::fromJson);
    auto crosswalks = detail::decodeArray<EditionCrosswalk>(n[QStringLiteral("crosswalks")], &EditionCrosswalk::fromJson);
    return DoctrineCorpus(std::move(editions), std::move(regulations), std::move(units), std::move(toc),
                          std::move(crosswalks));
}

JsonValue DoctrineCorpus::toJson() const {
    // One generic lambda serves the five element types through their toJson. The key names below
    // must match those fromJson reads.
    auto enc = [](const auto& items) {
        return detail::encodeArray(items, [](const auto& x) { return x.toJson(); });
    };
    return JsonValue::object({{QStringLiteral("editions"), enc(editions())},
                              {QStringLiteral("regulations"), enc(regulations())},
                              {QStringLiteral("units"), enc(units())},
                              {QStringLiteral("tableOfContents"), enc(tableOfContents())},
                              {QStringLiteral("crosswalks"), enc(crosswalks())}});
}

DoctrineCorpus DoctrineCorpus::decode(const QByteArray& utf8) {
    const JsonValue root = detail::parseDocument(utf8);
    return fromJson(JsonNode(root));
}

QByteArray DoctrineCorpus::encode() const { return qm::json::write(toJson()); }

}  // namespace doctrine
