#pragma once
// The reader's search over the twelve parts: each part's text prepared once, so that a
// search per keystroke only scans. Hits are case-insensitive, canonically equivalent, whole
// characters, non-overlapping, in part order and then text order.
#include "doctrine/ScrivelDoctrineSearchMatch.h"
#include "foundation/Text.h"

#include <vector>

namespace qm {

struct ScrivelOfficialDoctrineSection;

class ScrivelDoctrineSearchIndex {
public:
    explicit ScrivelDoctrineSearchIndex(const std::vector<ScrivelOfficialDoctrineSection>& sections);
    // The term as given (the caller trims it); nothing for an empty term.
    std::vector<ScrivelDoctrineSearchMatch> search(const QString& term) const;

private:
    struct Part {
        int id;
        text::CanonicalSearchText text;
    };
    std::vector<Part> m_parts;
};

}  // namespace qm
