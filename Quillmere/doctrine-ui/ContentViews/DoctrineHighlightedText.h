#pragma once
// A text with at most one marked range (a search hit), and highlighted(), which marks a hit only
// when it fits the text and both its ends fall between user-perceived characters.
#include "doctrine-core/TextOffsetRange.h"

#include <QFont>
#include <QString>
#include <optional>

class QTextDocument;

namespace doctrine {

struct DoctrineHighlightedText {
    QString text;
    qsizetype markStart = 0;  // UTF-16 positions; markLength 0: nothing marked
    qsizetype markLength = 0;

    bool isMarked() const { return markLength > 0; }
    QString before() const { return text.left(markStart); }
    QString marked() const { return text.mid(markStart, markLength); }
    QString after() const { return text.mid(markStart + markLength); }

    // Fills the document: the whole text in `font`, the marked part bold and orange.
    void fill(QTextDocument& document, const QFont& font) const;
    bool operator==(const DoctrineHighlightedText&) const = default;
};

DoctrineHighlightedText highlighted(const QString& text, const std::optional<TextOffsetRange>& range);

}  // namespace doctrine
