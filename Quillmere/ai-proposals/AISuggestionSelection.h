#pragma once
// The user's choice among the decoded edits of an inline proposal.
#include "ai-proposals/AIEditSuggestion.h"
#include <set>
#include <vector>

namespace qm {

struct AISuggestionSelection {
    QString original;
    std::vector<AIEditSuggestion> suggestions;  // in the order of their place in the original
    std::set<int> selectedIndices;

    // The kept suggestions in the order of `suggestions`; an index outside the list selects nothing.
    std::vector<AIEditSuggestion> selectedSuggestions() const {
        std::vector<AIEditSuggestion> kept;
        for (size_t i = 0; i < suggestions.size(); ++i)
            if (selectedIndices.count(int(i))) kept.push_back(suggestions[i]);
        return kept;
    }
    bool operator==(const AISuggestionSelection&) const = default;
};

}  // namespace qm
