#pragma once
#include "BibleTestament.h"
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

namespace qm {

// One book as the Bible quick picker offers it; `name` is also its identifier.
struct BibleQuickBook {
    QString name;
    QString shortName;
    BibleTestament testament = BibleTestament::oldTestament;
    std::map<int64_t, std::vector<int64_t>> versesByChapter;  // verse lists ascending
    int64_t order = 0;                                        // 0-38 Old Testament, 39-65 New Testament, above 65 deuterocanonical
    bool operator==(const BibleQuickBook&) const = default;
};

}  // namespace qm
