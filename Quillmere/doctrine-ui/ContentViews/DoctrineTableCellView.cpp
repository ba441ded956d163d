/*
 * Draws one table cell with a QTextLayout of its own and handles selection, copying and the
 * context menu itself. Setting a text or mark makes the layout stale; layOut() rebuilds it when
 * measuring, hit-testing or painting next needs a width. The mouse and keyboard handlers change
 * m_anchor and m_position through setSelection(), and painting and copying read the selection
 * back. Positions are UTF-16 offsets that hold for both m_text and the layout.
 */
#include "doctrine-ui/ContentViews/DoctrineTableCellView.h"

#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <cmath>

namespace doctrine {

const QString DoctrineTableCellView::copyActionTitle = QStringLiteral("복사");
const QString DoctrineTableCellView::selectAllActionTitle = QStringLiteral("모두 선택");

namespace {

// Line breaks end a line as they end a paragraph in a text view; one unit for one, so that
// positions in the layout are positions in the text.
QString tableCellLayoutText(const QString& text) {
    QString out = text;
    for (QChar& c : out)
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) c = QChar::LineSeparator;
    return out;
}

}  // namespace

DoctrineTableCellView::DoctrineTableCellView(DoctrineHighlightedText text, double size, bool isHeader, QWidget* parent)
    : QWidget(parent),
      m_font(DoctrineTextStyle::systemFont(size, isHeader ? QFont::DemiBold : QFont::Normal)),
      m_header(isHeader) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The flag makes a parent layout ask heightForWidth() rather than take the size hint's height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A click gives the focus that the copy and select-all keys need; Tab passes the cells by.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::IBeamCursor);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout.setTextOption(option);
    m_layout.setFont(m_font);
    setHighlightedText(std::move(text));
}

DoctrineTableCellView::~DoctrineTableCellView() = default;

void DoctrineTableCellView::setHighlightedText(DoctrineHighlightedText text) {
    if (m_filled && text == m_text) return;
    // A changed mark alone keeps the user's selection; a new text resets it, since old offsets may
    // lie beyond its end.
    const bool sameText = m_filled && text.text == m_text.text;
    m_filled = true;
    m_text = std::move(text);
    if (!sameText) {
        m_layout.setText(tableCellLayoutText(m_text.text));
        m_anchor = m_position = 0;
    }
    QList<QTextLayout::FormatRange> formats;
    if (m_text.isMarked()) {
        QTextCharFormat mark;
        QFont bold = m_font;
        bold.setWeight(QFont::Bold);
        mark.setFont(bold, QTextCharFormat::FontPropertiesAll);
        mark.setForeground(DoctrineTextStyle::orange());
        formats.append({int(m_text.markStart), int(m_text.markLength), mark});
    }
    m_layout.setFormats(formats);
    // Bold glyphs can be wider, so even a moved mark forces new line breaks. layOut() uses widths
    // of at least 1, so -1 matches none.
    m_laidOutWidth = -1;
    updateGeometry();
    update();
}

void DoctrineTableCellView::layOut(double textWidth) const {
    textWidth = std::max(textWidth, 1.0);
    if (textWidth == m_laidOutWidth) return;
    double y = 0;
    m_layout.beginLayout();
    // Each createLine() takes up the text left over by the line before. The width is set before
    // the height is read, since it decides what the line holds; an invalid line means the text is
    // used up.
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout.endLayout();
    m_laidOutWidth = textWidth;
    m_laidOutHeight = y;
}

int DoctrineTableCellView::heightForWidth(int width) const {
    layOut(double(std::max(width - 2 * padding, 1)));
    // Rounded up so that the last line is not cut: 40.3 of text takes 41, plus the padding above
    // and below.
    const double h = std::ceil(m_laidOutHeight);
    return (h < 1 ? 1 : int(h)) + 2 * padding;
}

QSize DoctrineTableCellView::sizeHint() const {
    // The grid gives every cell its width; the wish is the width it has (or the grid's
    // narrowest column before it has one), so that asking costs no second layout.
    const int w = width() > 1 ? width() : 100;
    return QSize(w, heightForWidth(w));
}

QSize DoctrineTableCellView::minimumSizeHint() const { return QSize(1 + 2 * padding, 1 + 2 * padding); }

void DoctrineTableCellView::setSelection(qsizetype anchor, qsizetype position) {
    const qsizetype length = m_text.text.size();
    // Both ends are kept within the text; the anchor may lie after the position, as when dragging
    // backwards.
    m_anchor = std::clamp<qsizetype>(anchor, 0, length);
    m_position = std::clamp<qsizetype>(position, 0, length);
    update();
}

QString DoctrineTableCellView::selectedText() const {
    return m_text.text.mid(selectionStart(), selectionEnd() - selectionStart());
}

qsizetype DoctrineTableCellView::positionAt(QPointF point) const {
    return cursorAt(point, QTextLine::CursorBetweenCharacters);
}

qsizetype DoctrineTableCellView::cursorAt(QPointF point, int mode) const {
    // Hit-testing may come before the first paint or after a text change, so the lines are brought
    // up to date first.
    layOut(double(width() - 2 * padding));
    const int lines = m_layout.lineCount();
    if (lines == 0) return 0;
    const QPointF at = point - QPointF(padding, padding);
    // A point below the text falls on the last line, one above it on the first.
    int index = lines - 1;
    for (int i = 0; i < lines; ++i)
        if (at.y() < m_layout.lineAt(i).rect().bottom()) {
            index = i;
            break;
        }
    // The mode picks the nearest gap between characters for the caret, or the character under the
    // point for double clicks.
    const int position = m_layout.lineAt(index).xToCursor(at.x(), QTextLine::CursorPosition(mode));
    return std::clamp<qsizetype>(position, 0, m_text.text.size());
}

void DoctrineTableCellView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor secondary = palette().color(QPalette::PlaceholderText);
    if (m_header) {
        QColor shade = secondary;
        shade.setAlphaF(0.12);
        painter.fillRect(rect(), shade);
    }
    layOut(double(width() - 2 * padding));
    QList<QTextLayout::FormatRange> selections;
    if (selectionEnd() > selectionStart()) {
        const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextCharFormat chosen;
        chosen.setBackground(palette().brush(group, QPalette::Highlight));
        chosen.setForeground(palette().brush(group, QPalette::HighlightedText));
        selections.append({int(selectionStart()), int(selectionEnd() - selectionStart()), chosen});
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.save();
    // Keeps text off the padding and outline when the cell is smaller than its lines need.
    painter.setClipRect(rect().adjusted(padding, padding, -padding, -padding));
    m_layout.draw(&painter, QPointF(padding, padding), selections);
    painter.restore();

    // A half-point outline. Thinner than a device pixel it is the edge pixels at the coverage
    // a smoothed stroke would give; drawn as four fills, since stroking thousands of cells
    // with antialiasing costs more than all their text.
    const double dpr = devicePixelRatioF();
    // At a pixel ratio of 1 the line covers half a pixel, so a whole pixel is drawn at alpha
    // 0.225; at 2 it is exactly one pixel, 0.5 points wide, at alpha 0.45.
    const double devicePixels = 0.5 * dpr;
    QColor line = secondary;
    line.setAlphaF(0.45 * std::min(devicePixels, 1.0));
    const double t = std::max(devicePixels, 1.0) / dpr;  // the line's width in points
    const QRectF r(rect());
    painter.fillRect(QRectF(r.left(), r.top(), r.width(), t), line);
    painter.fillRect(QRectF(r.left(), r.bottom() - t, r.width(), t), line);
    // The side strips leave out the corners, which the translucent colour would otherwise darken
    // by covering them twice.
    painter.fillRect(QRectF(r.left(), r.top() + t, t, r.height() - 2 * t), line);
    painter.fillRect(QRectF(r.right() - t, r.top() + t, t, r.height() - 2 * t), line);
}

void DoctrineTableCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qsizetype at = positionAt(event->position());
    if (event->modifiers() & Qt::ShiftModifier) setSelection(m_anchor, at);
    else setSelection(at, at);
    m_dragging = true;
}

void DoctrineTableCellView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    setSelection(m_anchor, positionAt(event->position()));
}

void DoctrineTableCellView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    // Finishing a drag fills only the primary selection, where the platform has one; the clipboard
    // changes only on an explicit copy.
    copySelection(true);
}

void DoctrineTableCellView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_text.text.isEmpty()) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The word of the character under the pointer, from the boundary at or before it to the next.
    const qsizetype at = std::min(cursorAt(event->position(), QTextLine::CursorOnCharacter), m_text.text.size() - 1);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, m_text.text);
    words.setPosition(at);
    // In "red book" with the pointer on the first o, offset 5, the start is 4 and the end 8. On
    // the b, offset 4 is itself a boundary, and stepping back from it would take in the space.
    qsizetype start = words.isAtBoundary() ? at : words.toPreviousBoundary();
    // The search backwards may have moved the finder.
    words.setPosition(at);
    qsizetype end = words.toNextBoundary();
    // -1 means the finder met no boundary; the word then reaches to that end of the text.
    if (start < 0) start = 0;
    if (end < 0) end = m_text.text.size();
    setSelection(start, end);
    // Moves and the release that follow must not replace the chosen word.
    m_dragging = false;
    copySelection(true);
}

void DoctrineTableCellView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection(false);
        return;
    }
    if (event == QKeySequence::SelectAll) {
        setSelection(0, m_text.text.size());
        copySelection(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DoctrineTableCellView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copy = menu.addAction(copyActionTitle);
    copy->setEnabled(selectionEnd() > selectionStart());
    QAction* all = menu.addAction(selectAllActionTitle);
    // exec() waits here and returns null when the menu is dismissed, which matches neither action.
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == copy) copySelection(false);
    else if (chosen == all) setSelection(0, m_text.text.size());
}

void DoctrineTableCellView::focusOutEvent(QFocusEvent* event) {
    // Like a read-only label: the selection goes when another control takes the focus, not
    // when a menu opens or the window is left.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        setSelection(m_position, m_position);
    QWidget::focusOutEvent(event);
}

void DoctrineTableCellView::copySelection(bool toPrimarySelection) const {
    const QString text = selectedText();
    // An empty selection must not wipe what was copied before.
    if (text.isEmpty()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (toPrimarySelection) {
        if (clipboard->supportsSelection()) clipboard->setText(text, QClipboard::Selection);
        return;
    }
    clipboard->setText(text, QClipboard::Clipboard);
}

}  // namespace doctrine
