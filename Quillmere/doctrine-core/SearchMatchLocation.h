#pragma once
// Where a hit lies within its unit. tableColumn counts listed cells of the row, not grid
// columns: spans of earlier cells do not shift it.
#include "doctrine-core/SearchMatchKind.h"
#include "doctrine-core/StableDoctrineIdentifier.h"
#include "doctrine-core/TextOffsetRange.h"

#include <optional>

namespace doctrine {

struct SearchMatchLocation {
    SearchMatchKind kind = SearchMatchKind::bodyText;
    std::optional<ContentBlockID> blockID;
    std::optional<TextOffsetRange> originalTextRange;
    std::optional<QString> hierarchyComponentID;
    std::optional<int64_t> tableRow;
    std::optional<int64_t> tableColumn;

    bool operator==(const SearchMatchLocation& o) const;
    static SearchMatchLocation fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const SearchMatchLocation& v, size_t seed = 0);

}  // namespace doctrine
