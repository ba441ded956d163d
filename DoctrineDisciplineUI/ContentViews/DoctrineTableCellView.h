#pragma once
// One placed cell: its text (a hit marked) padded by 8, header cells semibold on a shaded
// ground, a half-point outline around the whole cell area.
#include "DoctrineDisciplineUI/ContentViews/DoctrineHighlightedText.h"

#include <QWidget>

namespace doctrine {

class DoctrineHighlightedTextView;

class DoctrineTableCellView : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 8;

    DoctrineTableCellView(DoctrineHighlightedText text, double size, bool isHeader, QWidget* parent = nullptr);

    bool isHeader() const { return m_header; }
    DoctrineHighlightedTextView* textView() const { return m_text; }
    void setHighlightedText(DoctrineHighlightedText text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DoctrineHighlightedTextView* m_text;
    bool m_header;
};

}  // namespace doctrine
