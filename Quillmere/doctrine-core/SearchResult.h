#pragma once
// One hit of the doctrine search, with an excerpt of the stored text around it.
#include "doctrine-core/SearchMatchLocation.h"
#include "doctrine-core/SourcePosition.h"

namespace doctrine {

struct SearchResult {
    QString id;
    EditionID editionID;
    RegulationID regulationID;
    ContentUnitID unitID;
    SearchMatchLocation matchLocation;
    QString excerpt;
    SourcePosition sourcePosition;

    bool operator==(const SearchResult& o) const;
    static SearchResult fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const SearchResult& v, size_t seed = 0);

}  // namespace doctrine
