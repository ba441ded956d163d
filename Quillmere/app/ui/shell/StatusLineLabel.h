#pragma once
// The status line: the model's status verbatim as plain text, selectable, at most two
// lines; a longer text is cut at the end of the second line with an ellipsis and shown
// whole in the tooltip.
#include <QLabel>

namespace qm {

class StatusLineLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLineLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    const QString& fullText() const { return m_full; }
    static constexpr int maxLines = 2;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    QString m_full;
    int m_laidOutWidth = -1;
};

}  // namespace qm
