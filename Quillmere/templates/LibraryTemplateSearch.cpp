#include "templates/LibraryTemplateSearch.h"

#include "foundation/Text.h"

#include <QHash>

namespace qm {

namespace {

// Characters that are each their own grapheme cluster and whose search key (case folded,
// marks removed, composed) is themselves or, for A-Z, their lower case: ASCII, precomposed
// Hangul syllables and common punctuation. Between texts made only of them the standard
// containment test is a case-insensitive search of the code units, which is far cheaper
// than keying every cluster; anything else takes the full test.
bool templateSearchPlainChar(char16_t c) {
    return c < 0x80 || (c >= 0xAC00 && c <= 0xD7A3) || c == 0x00B7 || (c >= 0x2010 && c <= 0x2027) ||
           (c >= 0x3001 && c <= 0x3003) || (c >= 0x3008 && c <= 0x3011);
}

bool templateSearchPlain(const QString& s) {
    for (const QChar c : s)
        if (!templateSearchPlainChar(c.unicode())) return false;
    return true;
}

bool templateSearchContains(const QString& haystack, const QString& needle, bool plainNeedle) {
    if (plainNeedle && templateSearchPlain(haystack)) return haystack.contains(needle, Qt::CaseInsensitive);
    return text::standardContains(haystack, needle);
}

}  // namespace

size_t qHash(const LibraryTemplateSearchEntry& e, size_t seed) noexcept {
    return qHashMulti(seed, e.id, e.folderID, e.folderName, e.name, e.preview, e.text);
}

std::vector<LibraryTemplateSearchEntry> LibraryTemplateSearch::filter(
    const std::vector<LibraryTemplateSearchEntry>& entries, const QString& query) {
    const QString needle = text::trimmedWhitespaceAndNewlines(query);
    if (needle.isEmpty()) return entries;
    const bool plain = templateSearchPlain(needle);
    std::vector<LibraryTemplateSearchEntry> out;
    for (const LibraryTemplateSearchEntry& e : entries)
        if (templateSearchContains(e.name, needle, plain) || templateSearchContains(e.preview, needle, plain) ||
            templateSearchContains(e.text, needle, plain) || templateSearchContains(e.folderName, needle, plain))
            out.push_back(e);
    return out;
}

}  // namespace qm
