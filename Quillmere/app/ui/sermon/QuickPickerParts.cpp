/*
 * Supplies the title frame and range captions for the pickers, and the view that ends in a grid of
 * numbered titles. That view's refresh() first lets the material's callback fill and mark the
 * upper grids, then lists the numbers and marks the selected ones. Buttons are rebuilt when the
 * listed content changes, while marks are set each time.
 */
#include "app/ui/sermon/QuickPickerParts.h"

#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

namespace QuickPickerParts {

// Installs a new layout on the widget, which must not have one yet. The divider and header go in
// first, so whatever the caller adds to grids lands below them.
Frame pickerFrame(QWidget* self, const QString& title, int spacing) {
    Frame frame;
    frame.grids = new QVBoxLayout(self);
    frame.grids->setContentsMargins(0, 0, 0, 0);
    frame.grids->setSpacing(spacing);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    frame.grids->addWidget(line);
    frame.header = new QHBoxLayout;
    frame.header->addWidget(symbolLabel(QStringLiteral("rectangle.grid.3x2"), 14, self->palette().color(QPalette::WindowText)));
    auto* label = new QMLabel(title, TextStyle::subheadline);
    label->setFont(QMDesign::font(TextStyle::subheadline, QFont::DemiBold));
    frame.header->addWidget(label);
    frame.header->addStretch(1);
    frame.grids->addLayout(frame.header);
    return frame;
}

QString span(int64_t start, int64_t end, const char* unit) {
    // The unit arrives as UTF-8 bytes and has to be decoded as such: 1, 20 and "장" give "1장 ~
    // 20장".
    const QString u = QString::fromUtf8(unit);
    return QString::number(start) + u + QStringLiteral(" ~ ") + QString::number(end) + u;
}

}  // namespace QuickPickerParts

QuickNumberPickerView::QuickNumberPickerView(const QString& title, const std::vector<AdaptiveGrid*>& grids, GridsRefresh refreshGrids,
                                             Numbers numbers, QuickNumberPreview preview, QWidget* parent)
    : QWidget(parent), m_grids(grids), m_filledFor(grids.size()), m_refreshGrids(std::move(refreshGrids)),
      m_numbers(std::move(numbers)), m_preview(std::move(preview)) {
    QVBoxLayout* v = QuickPickerParts::pickerFrame(this, title).grids;
    for (AdaptiveGrid* grid : m_grids) v->addWidget(grid);
    m_numberGrid = new AdaptiveGrid(180, 260, 7);
    v->addWidget(m_numberGrid);
    // Runs the material's callback during construction, so the grids, the callbacks and the number
    // grid must be in place by now.
    refresh();
}

void QuickNumberPickerView::refresh() {
    if (m_refreshGrids) m_refreshGrids(*this);
    refreshNumbers();
}

// options and isSelected are called without a check and must be set; select is needed only when
// there is no preview.
void QuickNumberPickerView::refreshNumbers() {
    const std::vector<QuickNumberOption> options = m_numbers.options();
    QString key;
    for (const QuickNumberOption& o : options) key += QString::number(o.number) + QLatin1Char(':') + o.title + QLatin1Char('\n');
    if (key != m_numberKey) {
        m_numberKey = key;
        m_numberGrid->clear();
        for (const QuickNumberOption& o : options) {
            const QString n = QString::number(o.number);
            QuickChoiceButton::Style style;
            style.leadingText = true;
            style.minHeight = 34;
            style.valueWhenUnselected = m_numbers.valueWhenUnselected;
            auto* b = new QuickChoiceButton(QStringLiteral("[") + n + m_numbers.unit + QStringLiteral("] : ") + o.title, std::nullopt,
                                            std::nullopt, style);
            b->setToolTip(m_numbers.name + QLatin1Char(' ') + n + m_numbers.unit + QLatin1Char(' ') + o.title + QLatin1Char(' ') +
                          m_numbers.previewWords);
            b->setObjectName(m_numbers.identifier + n);
            b->setProperty("number", qlonglong(o.number));
            // Copied because the option belongs to a vector that ends with this call, while the
            // handler lives as long as the button.
            const int64_t number = o.number;
            connect(b, &QAbstractButton::clicked, this, [this, number] {
                if (m_preview) m_preview(number);
                else m_numbers.select(number);
            });
            m_numberGrid->add(b);
        }
    }
    // Outside the key test, since a new selection in an unchanged list still has to move the mark.
    QuickPickerParts::markGrid(m_numberGrid, m_numbers.isSelected);
}

}  // namespace qm
