#pragma once
// One cell of a table, listed in the row where it begins (as in an HTML table).
#include "doctrine-core/DoctrineValueSupport.h"

#include <cstdint>

namespace doctrine {

struct TableCell {
    QString rawText;
    int64_t rowSpan = 1;
    int64_t columnSpan = 1;
    bool isHeader = false;

    bool operator==(const TableCell& o) const;
    static TableCell fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const TableCell& v, size_t seed = 0);

}  // namespace doctrine
