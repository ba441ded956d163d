#pragma once
// The typed text of one or more editions: editions, regulations, units in reading order,
// the contents and the crosswalks. An immutable value whose arrays are shared between
// copies, so handing a corpus to a search or a data source copies nothing. Nothing is
// checked or indexed when it is built or read; CorpusValidator reports on consistency.
#include "doctrine-core/ContentUnit.h"
#include "doctrine-core/DoctrineComparisonResult.h"
#include "doctrine-core/Edition.h"
#include "doctrine-core/EditionCrosswalk.h"
#include "doctrine-core/Regulation.h"
#include "doctrine-core/TableOfContentsEntry.h"

#include <QByteArray>
#include <QHash>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace doctrine {

class DoctrineCorpus {
public:
    DoctrineCorpus();
    DoctrineCorpus(std::vector<Edition> editions, std::vector<Regulation> regulations, std::vector<ContentUnit> units,
                   std::vector<TableOfContentsEntry> tableOfContents, std::vector<EditionCrosswalk> crosswalks);

    const std::vector<Edition>& editions() const { return m_data->editions; }
    const std::vector<Regulation>& regulations() const { return m_data->regulations; }
    const std::vector<ContentUnit>& units() const { return m_data->units; }
    const std::vector<TableOfContentsEntry>& tableOfContents() const { return m_data->tableOfContents; }
    const std::vector<EditionCrosswalk>& crosswalks() const { return m_data->crosswalks; }

    // The first unit with the ID, in array order.
    const ContentUnit* unit(const ContentUnitID& id) const;
    // The entries whose unit (any unit with that ID) belongs to the edition, in stored order.
    std::vector<TableOfContentsEntry> tableOfContents(const EditionID& edition) const;
    // The first crosswalk with the ID, resolved against the first unit of each listed ID;
    // IDs without a unit are skipped.
    std::optional<DoctrineComparisonResult> comparison(const CrosswalkID& id) const;

    // The units of one edition in corpus order. Built on first use and kept with the shared
    // arrays, so a search visits its edition without walking every other one.
    const std::vector<const ContentUnit*>& unitsOfEdition(const EditionID& edition) const;
    // The first regulation with the ID, from the same index.
    const Regulation* firstRegulation(const RegulationID& id) const;

    bool operator==(const DoctrineCorpus& o) const;

    // All five keys are required; unknown keys are ignored; no integrity checks.
    static DoctrineCorpus fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
    // Whole-file forms. decode throws qm::json::JsonDecodeError with the key path.
    static DoctrineCorpus decode(const QByteArray& utf8);
    QByteArray encode() const;

private:
    struct Data {
        std::vector<Edition> editions;
        std::vector<Regulation> regulations;
        std::vector<ContentUnit> units;
        std::vector<TableOfContentsEntry> tableOfContents;
        std::vector<EditionCrosswalk> crosswalks;
        mutable std::once_flag indexOnce;
        mutable QHash<EditionID, std::vector<const ContentUnit*>> unitsByEdition;
        mutable QHash<RegulationID, const Regulation*> regulationsByID;
    };
    const Data& indexed() const;
    std::shared_ptr<const Data> m_data;
};

}  // namespace doctrine
