#pragma once
// One hit of the reader's search, and a request to the text view to scroll to a range.
#include "foundation/Text.h"

#include <QUuid>

namespace qm {

struct ScrivelDoctrineSearchMatch {
    int sectionID = 0;
    text::Utf16Range range;  // in that part's body
    bool operator==(const ScrivelDoctrineSearchMatch&) const = default;
};

// Every request carries a fresh id, so two requests for the same place are two requests;
// the text view carries each one out at most once.
struct ScrivelDoctrineJumpRequest {
    QUuid id;
    int sectionID = 0;
    text::Utf16Range range;
    bool operator==(const ScrivelDoctrineJumpRequest&) const = default;

    static ScrivelDoctrineJumpRequest make(int sectionID, text::Utf16Range range) {
        return {QUuid::createUuid(), sectionID, range};
    }
};

}  // namespace qm
