#pragma once
// The pickers' selection chip: a rounded button with a label (and an optional subtitle)
// that shrinks its text before cutting it; screen readers read the selection as its value.
#include <QAbstractButton>
#include <optional>

namespace qm {

class QuickChoiceButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Style {
        bool twoLines = false;     // caption text, up to two lines without a subtitle
        bool leadingText = false;  // number buttons: text at the leading edge
        int minHeight = 30;
        double fill = 0.12;  // opacity of the unselected chip
        double selectedFill = 1.0;
        bool valueWhenUnselected = true;  // "선택 안 됨" (some buttons carry no value then)
        bool carriesValue = true;
        int maxLines = 0;            // 0: two for caption text without a subtitle, else one
        double minimumScale = 0.82;  // a one-line label shrinks this far before it is cut
        int padding = -1;            // horizontal; -1: 8 for caption text, else 12
    };
    QuickChoiceButton(const QString& label, const std::optional<QString>& subtitle, std::optional<int> fixedWidth,
                      Style style, QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString label() const { return m_label; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return m_style.leadingText; }
    int heightForWidth(int w) const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_label;
    std::optional<QString> m_subtitle;
    std::optional<int> m_fixedWidth;
    Style m_style;
    bool m_selected = false;
};

}  // namespace qm
