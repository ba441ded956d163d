/*
 * Keeps the full status text apart from what the label displays. Setting a text and changing the
 * width both lead to relayout(), which breaks the full text at the current width and puts at most
 * maxLines lines, joined by newlines, into the QLabel. The size hints then count the lines of that
 * displayed text, so relayout() has to run before they are right for a new text.
 */
#include "app/ui/shell/StatusLineLabel.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace qm {

StatusLineLabel::StatusLineLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);  // never interpreted as rich text
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void StatusLineLabel::setFullText(const QString& text) {
    m_full = text;
    setAccessibleName(text.isEmpty() ? QStringLiteral("상태") : text);
    relayout();
}

QSize StatusLineLabel::minimumSizeHint() const {
    const QFontMetrics fm(font());
    return {40, fm.lineSpacing()};
}

QSize StatusLineLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const int lines = text().count(QLatin1Char('\n')) + 1;
    // Measuring stops at 200 characters, so a very long status neither costs much nor asks for an
    // endless width.
    return {fm.horizontalAdvance(m_full.left(200)) + 4, fm.lineSpacing() * std::min(lines, maxLines)};
}

void StatusLineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // relayout() may change the text and with it the height. Comparing widths lets such a
    // height-only resize end here instead of laying out again.
    if (width() != m_laidOutWidth) relayout();
}

void StatusLineLabel::relayout() {
    m_laidOutWidth = width();
    const int w = std::max(40, width() - 2);
    // Break the text as a paragraph of the label's width; keep the first two lines.
    QString shown;
    QString breakable = m_full;  // same length, so positions stay those of the full text
    // QTextLayout breaks at a line separator but not at '\n'.
    breakable.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(breakable, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    bool cut = false;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(w);
        // A line beyond the limit is created only to learn that text is left over; its content is
        // dropped.
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        lines << m_full.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\n')) || l.endsWith(QChar::LineSeparator)) l.chop(1);
    if (cut && !lines.isEmpty()) {
        const QFontMetrics fm(font());
        // The second line ends in an ellipsis, also when it is short.
        lines.last() = fm.elidedText(lines.last().trimmed() + QChar(0x2026), Qt::ElideRight, w);
    }
    shown = lines.join(QLatin1Char('\n'));
    setToolTip(cut ? m_full : QString());
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
}

}  // namespace qm
