#pragma once
// A document as Writer saved it (.odt or .docx), read for two checks: that it is the same
// document as another save (its content and styles parts compared, with only what a save
// writes differently for the same document set aside: Writer's rsids, automatic styles nothing
// uses or that differ only in name, font faces nothing uses, and the page breaks its layout
// had reached when it saved), and what every character of its text looks like (Western and
// Asian family and size, weight, slant, colour, underline), through the default style, the
// paragraph style, its automatic style and the spans around the character.
#include "host-automation/richtext/OdfXmlTree.h"
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

namespace qm::test {

struct CharacterLook {
    QString westernFamily, asianFamily;
    double westernSize = 0, asianSize = 0;
    bool westernBold = false, asianBold = false;
    bool westernItalic = false, asianItalic = false;
    QString colour;     // "#rrggbb", or "auto"
    int underline = 0;  // 0 none, 1 single, 2 double
    bool operator==(const CharacterLook&) const = default;
    QString describe() const;
};

class SavedDocument {
public:
    // Absent (with the reason) when the file cannot be read as such a document.
    static std::optional<SavedDocument> read(const QString& path, QString* why = nullptr);

    // Part name to its normalised XML, one element or text per line.
    const std::map<QString, QString>& parts() const { return m_parts; }
    // The body's text, paragraphs (table cells' too) joined by line feeds, and the look of
    // each UTF-16 unit of it (a paragraph end takes the look of its paragraph's style).
    const QString& text() const { return m_text; }
    const std::vector<CharacterLook>& looks() const { return m_looks; }
    // The named style of each paragraph of the text, as the file names it (an automatic
    // style's parent).
    const std::vector<QString>& paragraphStyles() const { return m_paragraphStyles; }

    QString m_text;
    std::vector<CharacterLook> m_looks;
    std::vector<QString> m_paragraphStyles;
    std::map<QString, QString> m_parts;
    // An OpenDocument save's content and styles as read, before automatic styles are written
    // out: what the comparison looks at when two saves differ only in the layout's widths.
    std::map<QString, odf::XmlNode> m_trees;
};

// Where the parts of two saves differ, a few lines around each difference; empty when equal.
// A table's or a column's width (style:width, style:column-width) that `after` has where the same
// style of `before` had none is layout, not a change: Writer writes them once it has laid the
// table out, which it may not have done at the earlier save.
QStringList partDifferences(const SavedDocument& before, const SavedDocument& after);
// The characters `after` kept of `before` (a shortest edit script over their texts) whose look
// changed, each with both looks; empty when every kept character looks as it did.
QStringList changedLooks(const SavedDocument& before, const SavedDocument& after);

}  // namespace qm::test
