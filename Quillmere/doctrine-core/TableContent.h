#pragma once
// The payload of a table block: rows top to bottom, each row's cells left to right.
// Neither the shape nor the spans are checked; rows may differ in length.
#include "doctrine-core/TableCell.h"

#include <vector>

namespace doctrine {

struct TableContent {
    std::vector<std::vector<TableCell>> rows;

    bool operator==(const TableContent& o) const { return rows == o.rows; }
    static TableContent fromJson(const qm::json::JsonNode& node);
    qm::json::JsonValue toJson() const;
};
size_t qHash(const TableContent& v, size_t seed = 0);

}  // namespace doctrine
