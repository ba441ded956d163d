/*
 * Prepares one searchable text per section at construction and scans these in the same order for
 * each term, pairing every range with its section's id. The parts are filled only once, so changed
 * sections need a new index.
 */
#include "doctrine/ScrivelDoctrineSearchIndex.h"

#include "doctrine/ScrivelOfficialDoctrineSection.h"

namespace qm {

ScrivelDoctrineSearchIndex::ScrivelDoctrineSearchIndex(const std::vector<ScrivelOfficialDoctrineSection>& sections) {
    m_parts.reserve(sections.size());
    for (const auto& s : sections) m_parts.push_back({s.id, text::CanonicalSearchText(s.body, text::CanonicalMatching::caseInsensitive)});
}

std::vector<ScrivelDoctrineSearchMatch> ScrivelDoctrineSearchIndex::search(const QString& term) const {
    std::vector<ScrivelDoctrineSearchMatch> out;
    if (term.isEmpty()) return out;
    for (const auto& part : m_parts)
        for (const auto& r : part.text.findAll(term)) out.push_back({part.id, r});
    return out;
}

}  // namespace qm
