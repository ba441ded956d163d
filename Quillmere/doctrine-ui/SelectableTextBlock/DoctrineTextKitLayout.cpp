/*
 * Answers geometry questions about a QTextEdit through its document's layout: where the line of an
 * offset lies, which offset is under a point, how tall the text is at a width. The first two
 * answers hold for the text width set at that moment, so prepare has to run before them. Measuring
 * a height works on the same document and may change that width for a moment.
 */
#include "doctrine-ui/SelectableTextBlock/DoctrineTextKitLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace doctrine {

void DoctrineTextKitLayout::prepare(QTextEdit& view, double width) {
    const double w = std::max(width, 1.0);
    // The view takes whole pixels while the text keeps the fraction: 300.4 gives a view 301 wide
    // around text laid out at 300.4.
    const int wi = int(std::ceil(w));
    if (view.width() != wi) view.resize(wi, view.height());
    QTextDocument* doc = view.document();
    if (doc->textWidth() != w) doc->setTextWidth(w);
    (void)doc->documentLayout()->documentSize();
}

std::optional<QRectF> DoctrineTextKitLayout::lineRect(QTextEdit& view, int64_t utf16Offset) {
    QTextDocument* doc = view.document();
    const int length = doc->characterCount() - 1;  // without the final paragraph separator
    if (length <= 0) return std::nullopt;
    // An offset at or past the end falls on the last character: with 10 characters, 10 becomes 9.
    const int offset = int(std::clamp<int64_t>(utf16Offset, 0, length - 1));
    const QTextBlock block = doc->findBlock(offset);
    if (!block.isValid()) return std::nullopt;
    const QRectF blockRect = doc->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout) return std::nullopt;
    const QTextLine line = layout->lineForTextPosition(offset - block.position());
    if (!line.isValid()) return std::nullopt;
    // A line's rectangle is relative to its block, so the block's corner is added to place it in
    // the document.
    return line.rect().translated(blockRect.topLeft());
}

std::optional<int64_t> DoctrineTextKitLayout::utf16Offset(QTextEdit& view, QPointF point) {
    QTextDocument* doc = view.document();
    const int length = doc->characterCount() - 1;
    if (length <= 0) return std::nullopt;
    const int at = doc->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (at < 0) return length;
    return std::clamp(at, 0, length);
}

int DoctrineTextKitLayout::heightForWidth(QTextEdit& view, int width) {
    if (width <= 0) width = 1;
    QTextDocument* doc = view.document();
    // This is -1 while no width has been set; then there is nothing to restore and the measured
    // width stays.
    const double shown = doc->textWidth();
    if (shown != width) doc->setTextWidth(width);
    const double h = std::ceil(doc->documentLayout()->documentSize().height());
    // A layout may ask about widths it will not give; what is on screen keeps its own.
    if (shown != width && shown > 0 && view.width() == int(shown)) doc->setTextWidth(shown);
    return h < 1 ? 1 : int(h);
}

}  // namespace doctrine
