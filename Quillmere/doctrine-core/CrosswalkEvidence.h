#pragma once
// A place in the official source that supports a crosswalk, with a free note.
#include "doctrine-core/SourcePosition.h"

namespace doctrine {

struct CrosswalkEvidence {
    SourcePosition sourcePosition;
    QString note;

    bool operator==(const CrosswalkEvidence& o) const;
    static CrosswalkEvidence fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const CrosswalkEvidence& v, size_t seed = 0);

}  // namespace doctrine
