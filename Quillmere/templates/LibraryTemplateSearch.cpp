#include "templates/LibraryTemplateSearch.h"

#include "foundation/Text.h"

#include <QHash>

namespace qm {

size_t qHash(const LibraryTemplateSearchEntry& e, size_t seed) noexcept {
    return qHashMulti(seed, e.id, e.folderID, e.folderName, e.name, e.preview, e.text);
}

std::vector<LibraryTemplateSearchEntry> LibraryTemplateSearch::filter(
    const std::vector<LibraryTemplateSearchEntry>& entries, const QString& query) {
    const QString needle = text::trimmedWhitespaceAndNewlines(query);
    if (needle.isEmpty()) return entries;
    std::vector<LibraryTemplateSearchEntry> out;
    for (const LibraryTemplateSearchEntry& e : entries)
        if (text::standardContains(e.name, needle) || text::standardContains(e.preview, needle) ||
            text::standardContains(e.text, needle) || text::standardContains(e.folderName, needle))
            out.push_back(e);
    return out;
}

}  // namespace qm
