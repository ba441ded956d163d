#pragma once
// What the caller gets from preparing an insertion: the token and what to show the user.
#include "host-automation/DocumentTextRange.h"
#include "host-automation/ScrivelInsertionToken.h"
#include <QString>

namespace qm {

struct ScrivelPreparedInsertion {
    ScrivelInsertionToken token;
    QString documentSummary;
    QString selectionSummary;
    DocumentTextRange replacementRange;
};

}  // namespace qm
