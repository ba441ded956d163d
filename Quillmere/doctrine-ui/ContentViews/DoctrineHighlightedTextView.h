#pragma once
// Selectable, read-only text of the reader that is not a scroll-restoring block: heading trail
// entries, heading and attachment blocks. Plain text with an optional marked hit;
// its height follows its width.
#include "doctrine-ui/ContentViews/DoctrineHighlightedText.h"

#include <QTextEdit>

namespace doctrine {

class DoctrineHighlightedTextView : public QTextEdit {
    Q_OBJECT
public:
    DoctrineHighlightedTextView(DoctrineHighlightedText text, QFont font, QWidget* parent = nullptr);

    void setHighlightedText(DoctrineHighlightedText text);
    const DoctrineHighlightedText& highlightedText() const { return m_text; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DoctrineHighlightedText m_text;
    QFont m_font;
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

}  // namespace doctrine
