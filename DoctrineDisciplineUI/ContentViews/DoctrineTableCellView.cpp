/*
 * Lays out one highlighted text view inside fixed padding and paints the cell's ground and outline
 * behind it. A height query takes the padding off the width, lets the text view wrap, and adds the
 * padding back; the size hint goes through the same sum, so the two agree. New text has to
 * announce its changed size, or the surrounding layout keeps the old height.
 */
#include "DoctrineDisciplineUI/ContentViews/DoctrineTableCellView.h"

#include "DoctrineDisciplineUI/ContentViews/DoctrineHighlightedTextView.h"
#include "DoctrineDisciplineUI/SelectableTextBlock/DoctrineTextStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace doctrine {

DoctrineTableCellView::DoctrineTableCellView(DoctrineHighlightedText text, double size, bool isHeader, QWidget* parent)
    : QWidget(parent), m_header(isHeader) {
    m_text = new DoctrineHighlightedTextView(std::move(text),
                                             DoctrineTextStyle::systemFont(size, isHeader ? QFont::DemiBold : QFont::Normal),
                                             this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    layout->addWidget(m_text, 0, Qt::AlignTop);
    // Takes up spare height when the cell is taller than its text, which keeps the text at the
    // top.
    layout->addStretch(1);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DoctrineTableCellView::setHighlightedText(DoctrineHighlightedText text) {
    m_text->setHighlightedText(std::move(text));
    updateGeometry();
}

int DoctrineTableCellView::heightForWidth(int width) const {
    // A width of 100 asks for the text's height at 84 and adds 16; a width of 10 would leave -6,
    // so 1 is passed instead.
    return m_text->heightForWidth(std::max(width - 2 * padding, 1)) + 2 * padding;
}

QSize DoctrineTableCellView::sizeHint() const {
    const QSize inner = m_text->sizeHint();
    return QSize(inner.width() + 2 * padding, heightForWidth(inner.width() + 2 * padding));
}

void DoctrineTableCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor secondary = palette().color(QPalette::PlaceholderText);
    if (m_header) {
        QColor shade = secondary;
        shade.setAlphaF(0.12);
        painter.fillRect(rect(), shade);
    }
    QColor line = secondary;
    line.setAlphaF(0.45);
    QPen pen(line);
    pen.setWidthF(0.5);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Inset by half the pen's width, so the whole stroke falls inside the widget and is not
    // clipped at its edge.
    painter.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
}

}  // namespace doctrine
