#pragma once
// One level of a unit's place in the outline (a chapter, an article, ...).
#include "doctrine-core/HierarchyKind.h"
#include "doctrine-core/StableDoctrineIdentifier.h"

namespace doctrine {

struct HierarchyComponent {
    QString id;  // a plain string; search hits in the title name the component by it
    HierarchyKind kind = HierarchyKind::part;
    QString displayTitle;

    bool operator==(const HierarchyComponent& o) const;
    static HierarchyComponent fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const HierarchyComponent& v, size_t seed = 0);

}  // namespace doctrine
