#pragma once
// The template screen's search: which templates match the text typed in its search field.
#include <QString>
#include <QUuid>
#include <vector>

namespace qm {

// The searchable form of one listed template.
struct LibraryTemplateSearchEntry {
    QUuid id;
    QUuid folderID;
    QString folderName;
    QString name;
    QString preview;
    QString text;
    bool operator==(const LibraryTemplateSearchEntry&) const = default;
};

size_t qHash(const LibraryTemplateSearchEntry& entry, size_t seed = 0) noexcept;

// A query prepared once and tested against many templates: the trimmed text, and how it can be
// compared (see `filter`).
class LibraryTemplateQuery {
public:
    explicit LibraryTemplateQuery(const QString& query);
    // Blank: every template matches.
    bool isBlank() const { return m_needle.isEmpty(); }
    bool matches(const QString& name, const QString& preview, const QString& text, const QString& folderName) const;

private:
    bool contains(const QString& haystack) const;

    QString m_needle;
    bool m_plain = false;      // only characters the quick comparison knows
    bool m_caseless = false;   // and none of them a letter
};

namespace LibraryTemplateSearch {
// The entries whose name, preview, text or folder name contains the trimmed query (case and
// diacritics ignored, never part of a Hangul syllable), in input order. The query is not split
// into words; a blank query keeps every entry.
std::vector<LibraryTemplateSearchEntry> filter(const std::vector<LibraryTemplateSearchEntry>& entries,
                                               const QString& query);
}  // namespace LibraryTemplateSearch

}  // namespace qm
