#pragma once
// One placed cell: its text (a hit marked) padded by 8, header cells semibold on a shaded
// ground, a half-point outline around the whole cell area. A table holds thousands of cells, so
// a cell is one light widget that lays out and paints its own text (no text editor inside); the
// text stays selectable with the mouse (drag, double-click for a word) and copyable (Ctrl+C,
// the context menu), Ctrl+A selects it all.
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"

#include <QFont>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>

namespace doctrine {

class DoctrineTableCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 8;
    static const QString copyActionTitle;       // "복사"
    static const QString selectAllActionTitle;  // "모두 선택"

    DoctrineTableCellView(DoctrineHighlightedText text, double size, bool isHeader, QWidget* parent = nullptr);
    ~DoctrineTableCellView() override;

    bool isHeader() const { return m_header; }
    const DoctrineHighlightedText& highlightedText() const { return m_text; }
    // The font of the unmarked text (the marked part is its bold form).
    const QFont& textFont() const { return m_font; }
    void setHighlightedText(DoctrineHighlightedText text);

    // The selection as UTF-16 positions of the text: anchor and moving end, in any order.
    void setSelection(qsizetype anchor, qsizetype position);
    QString selectedText() const;
    // The text position under a point of the widget (the nearest one).
    qsizetype positionAt(QPointF point) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Lays the text out for a text width (the cell's width less the padding) unless it already is.
    void layOut(double textWidth) const;
    // positionAt() in a QTextLine::CursorPosition mode: between characters or on one.
    qsizetype cursorAt(QPointF point, int mode) const;
    void copySelection(bool toPrimarySelection) const;
    qsizetype selectionStart() const { return std::min(m_anchor, m_position); }
    qsizetype selectionEnd() const { return std::max(m_anchor, m_position); }

    DoctrineHighlightedText m_text;
    QFont m_font;
    bool m_header;
    bool m_filled = false;
    mutable QTextLayout m_layout;
    mutable double m_laidOutWidth = -1;
    mutable double m_laidOutHeight = 0;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_dragging = false;
};

}  // namespace doctrine
