#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"

#include <algorithm>

namespace doctrine {

std::vector<DoctrineTablePlacement> DoctrineTablePlacement::make(const std::vector<std::vector<TableCell>>& rows) {
    std::vector<DoctrineTablePlacement> placements;
    // For each grid column, the first row below every cell placed in it so far. Cells are placed
    // row by row and start on their own row, so slot (i, k) is taken exactly when
    // occupiedUntil[k] > i: the same answers as a set of taken slots, in memory per column.
    std::vector<int64_t> occupiedUntil;
    const int64_t rowCount = int64_t(rows.size());
    for (int64_t i = 0; i < rowCount; ++i) {
        int64_t cursor = 0;
        const auto& cells = rows[size_t(i)];
        for (int64_t j = 0; j < int64_t(cells.size()); ++j) {
            const TableCell& cell = cells[size_t(j)];
            const int64_t rs = std::clamp<int64_t>(cell.rowSpan, 1, rowCount - i);
            const int64_t cs = std::clamp<int64_t>(cell.columnSpan, 1, maxColumnSpan);
            auto taken = [&](int64_t k) { return k < int64_t(occupiedUntil.size()) && occupiedUntil[size_t(k)] > i; };
            int64_t c = cursor;
            for (;;) {
                int64_t blocked = -1;
                for (int64_t k = c + cs - 1; k >= c; --k)
                    if (taken(k)) {
                        blocked = k;
                        break;
                    }
                if (blocked < 0) break;
                // No start at or before the taken slot can fit; the original moves one column at a
                // time and lands on the same first fitting column.
                c = blocked + 1;
            }
            placements.push_back(DoctrineTablePlacement{i, j, i, c, rs, cs});
            int64_t end = 0;
            if (__builtin_add_overflow(c, cs, &end)) end = INT64_MAX;
            if (int64_t(occupiedUntil.size()) < end) occupiedUntil.resize(size_t(end), 0);
            int64_t until = 0;
            if (__builtin_add_overflow(i, rs, &until)) until = INT64_MAX;
            for (int64_t k = c; k < end; ++k) occupiedUntil[size_t(k)] = std::max(occupiedUntil[size_t(k)], until);
            cursor = end;
        }
    }
    return placements;
}

}  // namespace doctrine
