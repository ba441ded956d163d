/*
 * Turns an optional search hit into a text with a marked range and writes the result into a
 * QTextDocument. highlighted() decides once whether the range can be marked, and fill() then uses
 * the stored positions without checking them again.
 */
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"
#include "foundation/Text.h"

#include <QTextCursor>
#include <QTextDocument>

namespace doctrine {
namespace {

bool highlightedOnBoundary(const std::vector<qm::text::Utf16Range>& clusters, qsizetype offset, qsizetype length) {
    if (offset == 0 || offset == length) return true;
    for (const auto& c : clusters) {
        if (c.location == offset) return true;
        // The clusters come in text order, so once one starts past the offset no later one can
        // match and the offset lies inside a cluster.
        if (c.location > offset) return false;
    }
    return false;
}

}  // namespace

DoctrineHighlightedText highlighted(const QString& text, const std::optional<TextOffsetRange>& range) {
    DoctrineHighlightedText plain{text, 0, 0};
    if (!range || range->location < 0 || range->length <= 0) return plain;
    const int64_t length = text.size();
    // Subtracting instead of adding cannot overflow: with 10 units of text and a location of 8, a
    // length of 3 fails because 3 > 2.
    if (range->location > length || range->length > length - range->location) return plain;
    const auto clusters = qm::text::graphemeRanges(text);
    const int64_t end = range->location + range->length;
    if (!highlightedOnBoundary(clusters, qsizetype(range->location), text.size()) ||
        !highlightedOnBoundary(clusters, qsizetype(end), text.size()))
        return plain;
    return DoctrineHighlightedText{text, qsizetype(range->location), qsizetype(range->length)};
}

void DoctrineHighlightedText::fill(QTextDocument& document, const QFont& font) const {
    document.setDefaultFont(font);
    document.setPlainText(text);
    if (!isMarked()) return;
    QTextCursor cursor(&document);
    cursor.setPosition(int(markStart));
    // Keeping the anchor selects the marked part, so the merge below leaves the rest alone.
    cursor.setPosition(int(markStart + markLength), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    QFont bold = font;
    bold.setWeight(QFont::Bold);
    format.setFont(bold, QTextCharFormat::FontPropertiesAll);
    format.setForeground(DoctrineTextStyle::orange());
    cursor.mergeCharFormat(format);
}

}  // namespace doctrine
