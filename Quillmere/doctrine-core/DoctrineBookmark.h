#pragma once
// A content unit the reader marked. Equal only when every field is (dates: the same instant).
#include "doctrine-core/StableDoctrineIdentifier.h"

#include <QDateTime>

namespace doctrine {

struct DoctrineBookmark {
    BookmarkID id;
    EditionID editionID;
    RegulationID regulationID;
    ContentUnitID unitID;
    QDateTime createdAt;

    bool operator==(const DoctrineBookmark& o) const;
    static DoctrineBookmark fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const DoctrineBookmark& v, size_t seed = 0);

}  // namespace doctrine
