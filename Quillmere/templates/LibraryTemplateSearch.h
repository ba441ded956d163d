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
    // `plainTexts`, when given, is what `plainTexts` said of these four texts.
    bool matches(const QString& name, const QString& preview, const QString& text, const QString& folderName,
                 quint8 plainTexts = 0) const;

    // Which of a template's texts (bit 0 name, 1 preview, 2 text, 3 folder name) hold only
    // characters the quick comparison knows; bit 7 marks the answer as worked out. Lists keep
    // it beside each template, so that a keystroke does not look at every character again.
    static quint8 plainTexts(const QString& name, const QString& preview, const QString& text, const QString& folderName);
    static constexpr quint8 kPlainTextsKnown = 0x80;

private:
    bool contains(const QString& haystack, quint8 plainTexts, quint8 bit) const;

    QString m_needle;
    bool m_plain = false;     // only characters the quick comparison knows
    bool m_caseless = false;  // and none of them a letter
};

namespace LibraryTemplateSearch {
// The entries whose name, preview, text or folder name contains the trimmed query (case and
// diacritics ignored, never part of a Hangul syllable), in input order. The query is not split
// into words; a blank query keeps every entry.
std::vector<LibraryTemplateSearchEntry> filter(const std::vector<LibraryTemplateSearchEntry>& entries,
                                               const QString& query);
}  // namespace LibraryTemplateSearch

}  // namespace qm
