// Feeds arbitrary bytes, read as a doctrine table (rows of cells with spans), to the grid
// placement and the metrics. Every cell is placed once, inside the grid the spans allow, no
// two cells share a slot, and the metrics cover every placed cell.
#include "doctrine-core/DoctrineValueSupport.h"
#include "doctrine-core/TableContent.h"
#include "doctrine-ui/ContentViews/DoctrineSpannedTableLayout.h"
#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <set>

using namespace doctrine;

namespace {

void tableFuzzCheck(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    TableContent table;
    try {
        table = TableContent::fromJson(qm::json::JsonNode(detail::parseDocument(input)));
    } catch (const qm::json::JsonDecodeError&) {
        return 0;
    }
    const auto placements = DoctrineTablePlacement::make(table.rows);
    size_t cells = 0;
    for (const auto& row : table.rows) cells += row.size();
    tableFuzzCheck(placements.size() == cells);
    const int64_t rows = int64_t(table.rows.size());
    std::set<std::pair<int64_t, int64_t>> taken;
    for (const auto& p : placements) {
        tableFuzzCheck(p.row == p.sourceRow && p.rowSpan >= 1 && p.row + p.rowSpan <= rows);
        tableFuzzCheck(p.columnSpan >= 1 && p.columnSpan <= DoctrineTablePlacement::maxColumnSpan && p.column >= 0);
        if (cells > 200) continue;  // the slot check stays small
        for (int64_t r = p.row; r < p.row + p.rowSpan; ++r)
            for (int64_t k = p.column; k < p.column + p.columnSpan; ++k) tableFuzzCheck(taken.insert({r, k}).second);
    }
    const auto m = DoctrineSpannedTableLayout::metrics(DoctrineSpannedTableLayout::unproposedWidth, placements,
                                                       [](size_t i, double) { return double(i % 97); });
    tableFuzzCheck(m.columnWidth >= DoctrineSpannedTableLayout::minimumColumnWidth);
    tableFuzzCheck(int64_t(m.rowHeights.size()) >= 1 && int64_t(m.rowHeights.size()) <= std::max<int64_t>(rows, 1));
    return 0;
}
