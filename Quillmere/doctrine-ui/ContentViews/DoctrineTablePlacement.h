#pragma once
// Where each source cell of a table goes on the grid: every cell starts on its own source row,
// at the first column from the row's cursor whose slots are free; a cell spanning down from an
// earlier row pushes later cells to the right. Spans come from data packs, so they are bounded:
// a row span reaches at most the last source row, a column span at most maxColumnSpan columns.
#include "doctrine-core/TableCell.h"

#include <cstdint>
#include <vector>

namespace doctrine {

struct DoctrineTablePlacement {
    int64_t sourceRow = 0;
    int64_t sourceColumn = 0;
    int64_t row = 0;
    int64_t column = 0;
    int64_t rowSpan = 1;
    int64_t columnSpan = 1;

    static constexpr int64_t maxColumnSpan = 64;

    bool operator==(const DoctrineTablePlacement&) const = default;

    // One placement per source cell, in reading order.
    static std::vector<DoctrineTablePlacement> make(const std::vector<std::vector<TableCell>>& rows);
};

}  // namespace doctrine
