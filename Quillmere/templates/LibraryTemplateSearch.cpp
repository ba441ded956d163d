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

bool templateSearchHasLetter(const QString& s) {
    for (const QChar c : s)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

}  // namespace

size_t qHash(const LibraryTemplateSearchEntry& e, size_t seed) noexcept {
    return qHashMulti(seed, e.id, e.folderID, e.folderName, e.name, e.preview, e.text);
}

LibraryTemplateQuery::LibraryTemplateQuery(const QString& query)
    : m_needle(text::trimmedWhitespaceAndNewlines(query)),
      m_plain(templateSearchPlain(m_needle)),
      m_caseless(m_plain && !templateSearchHasLetter(m_needle)) {}

bool LibraryTemplateQuery::contains(const QString& haystack, quint8 plainTexts, quint8 bit) const {
    if (m_plain) {
        const bool plainHaystack = (plainTexts & kPlainTextsKnown) ? (plainTexts & bit) != 0 : templateSearchPlain(haystack);
        // Among plain characters only A-Z and a-z have another case: a query without letters is
        // matched code unit for code unit, which is much quicker than folding each one.
        if (plainHaystack) return haystack.contains(m_needle, m_caseless ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    return text::standardContains(haystack, m_needle);
}

bool LibraryTemplateQuery::matches(const QString& name, const QString& preview, const QString& text,
                                   const QString& folderName, quint8 plainTexts) const {
    if (isBlank()) return true;
    return contains(name, plainTexts, 1) || contains(preview, plainTexts, 2) || contains(text, plainTexts, 4) ||
           contains(folderName, plainTexts, 8);
}

quint8 LibraryTemplateQuery::plainTexts(const QString& name, const QString& preview, const QString& text,
                                        const QString& folderName) {
    return quint8(kPlainTextsKnown | (templateSearchPlain(name) ? 1 : 0) | (templateSearchPlain(preview) ? 2 : 0) |
                  (templateSearchPlain(text) ? 4 : 0) | (templateSearchPlain(folderName) ? 8 : 0));
}

std::vector<LibraryTemplateSearchEntry> LibraryTemplateSearch::filter(
    const std::vector<LibraryTemplateSearchEntry>& entries, const QString& query) {
    const LibraryTemplateQuery q(query);
    if (q.isBlank()) return entries;
    std::vector<LibraryTemplateSearchEntry> out;
    for (const LibraryTemplateSearchEntry& e : entries)
        if (q.matches(e.name, e.preview, e.text, e.folderName)) out.push_back(e);
    return out;
}

}  // namespace qm
