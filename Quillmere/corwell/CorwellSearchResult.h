#pragma once
// One hit of a Corwell search.
#include <QString>

namespace qm {

struct CorwellSearchResult {
    int sermonNumber = 0;
    int pageNumber = 0;
    QString excerpt;
    bool operator==(const CorwellSearchResult&) const = default;
};

}  // namespace qm
