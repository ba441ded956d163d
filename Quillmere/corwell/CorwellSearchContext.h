#pragma once
// A chosen sentence with its neighbours and the stretch of text they cover.
#include <QString>

namespace qm {

struct CorwellSearchContext {
    QString before;  // empty at the start of the text
    QString match;
    QString after;            // empty at the end of the text
    QString surroundingText;  // from before's start (or match's) to after's end (or match's), as it stands
    bool operator==(const CorwellSearchContext&) const = default;
};

}  // namespace qm
