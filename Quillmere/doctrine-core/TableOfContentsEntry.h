#pragma once
// One line of an edition's contents; it belongs to the edition of the unit it opens.
#include "doctrine-core/SourcePosition.h"
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <cstdint>

namespace doctrine {

struct TableOfContentsEntry {
    QString id;
    QString title;
    int64_t depth = 0;  // larger is deeper
    ContentUnitID unitID;
    SourcePosition sourcePosition;

    bool operator==(const TableOfContentsEntry& o) const;
    static TableOfContentsEntry fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const TableOfContentsEntry& v, size_t seed = 0);

}  // namespace doctrine
