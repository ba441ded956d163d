/*
 * Shows read-only text at the height its width needs. New text drops the remembered height,
 * heightForWidth() measures on the next request, and a resize to an unsuitable height asks the
 * parent layout again.
 */
#include "doctrine-ui/ContentViews/DoctrineHighlightedTextView.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextKitLayout.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QWheelEvent>

namespace doctrine {

DoctrineHighlightedTextView::DoctrineHighlightedTextView(DoctrineHighlightedText text, QFont font, QWidget* parent)
    : QTextEdit(parent), m_font(std::move(font)) {
    doctrinePrepareReadOnlyTextView(*this);
    setHighlightedText(std::move(text));
}

void DoctrineHighlightedTextView::setHighlightedText(DoctrineHighlightedText text) {
    // -1 stands for text not measured yet, so the constructor's call fills the document even when
    // the text equals the default m_text.
    if (m_measuredWidth != -1 && text == m_text) return;
    m_text = std::move(text);
    m_text.fill(*document(), m_font);
    setAccessibleName(m_text.text);
    m_measuredWidth = -1;
    updateGeometry();
}

int DoctrineHighlightedTextView::heightForWidth(int width) const {
    if (width == m_measuredWidth) return m_measuredHeight;
    // Measuring needs a non-const view, hence the cast; only the last width is remembered.
    m_measuredHeight = DoctrineTextKitLayout::heightForWidth(*const_cast<DoctrineHighlightedTextView*>(this), width);
    m_measuredWidth = width;
    return m_measuredHeight;
}

QSize DoctrineHighlightedTextView::sizeHint() const {
    // Unwrapped width as the wish; the layout gives what there is.
    const int natural = int(std::ceil(document()->idealWidth())) + 1;
    const int w = width() > 1 ? width() : std::max(natural, 1);
    return QSize(std::max(natural, 1), heightForWidth(w));
}

QSize DoctrineHighlightedTextView::minimumSizeHint() const { return QSize(1, 1); }

// An ignored wheel event goes on to the parent, so a scroller around the view can move.
void DoctrineHighlightedTextView::wheelEvent(QWheelEvent* event) { event->ignore(); }

void DoctrineHighlightedTextView::resizeEvent(QResizeEvent* event) {
    QTextEdit::resizeEvent(event);
    if (height() != heightForWidth(width())) updateGeometry();
}

}  // namespace doctrine
