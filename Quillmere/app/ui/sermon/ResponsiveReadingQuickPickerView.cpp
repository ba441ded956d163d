/*
 * Shows two grids, ranges above and numbers below, and keeps them in step with the quick pick and
 * the model. Each refresh() builds a text key of what a grid should hold and replaces its buttons
 * only when that key differs from the last one, then sets the selection marks anew. Taps change
 * the model or the quick pick, not the grids; no model signal is watched here, so the owner has to
 * call refresh() afterwards.
 */
#include "app/ui/sermon/ResponsiveReadingQuickPickerView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;
using namespace QuickPickerParts;

ResponsiveReadingQuickPickerView::ResponsiveReadingQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick,
                                                                   QuickNumberPreview preview, QWidget* parent)
    : QWidget(parent), m_model(model), m_pick(std::move(pick)), m_preview(std::move(preview)) {
    auto* v = pickerFrame(this, QStringLiteral("버튼으로 교독문 선택"));
    m_ranges = new AdaptiveGrid(122, 150, 7);
    m_numbers = new AdaptiveGrid(180, 260, 7);
    v->addWidget(m_ranges);
    v->addWidget(m_numbers);
    // Comes last, because refresh() fills both grids and needs them to exist.
    refresh();
}

void ResponsiveReadingQuickPickerView::refresh() {
    const auto starts = m_pick->responsiveReadingQuickRangeStarts();
    QString key;
    for (int64_t s : starts) key += QString::number(s) + QLatin1Char('-') + QString::number(m_pick->responsiveReadingQuickRangeEnd(s)) + QLatin1Char(',');
    // An unchanged key keeps the existing buttons, so a refresh that only moves the selection does
    // not destroy one that has the focus or is being pressed.
    if (key != m_rangeKey) {
        m_rangeKey = key;
        m_ranges->clear();
        for (int64_t s : starts) {
            auto* b = new QuickChoiceButton(span(s, m_pick->responsiveReadingQuickRangeEnd(s), "번"), std::nullopt,
                                            std::nullopt, {});
            b->setObjectName(QStringLiteral("sermon.readingQuick.range.") + QString::number(s));
            b->setProperty("number", qlonglong(s));
            connect(b, &QAbstractButton::clicked, this, [this, s] { m_model.setSelectedResponsiveReadingQuickRangeStart(s); });
            m_ranges->add(b);
        }
    }
    const int64_t selectedStart = m_model.selectedResponsiveReadingQuickRangeStart();
    markGrid(m_ranges, [&](int64_t s) { return s == selectedStart; });

    const auto options = m_pick->visibleResponsiveReadingQuickOptions();
    key.clear();
    // The title is part of the key, so a changed title rebuilds the button even though its number
    // stays: number 5 titled A gives "5:A" and a line break.
    for (const auto& o : options) key += QString::number(o.number) + QLatin1Char(':') + o.title + QLatin1Char('\n');
    if (key != m_numberKey) {
        m_numberKey = key;
        m_numbers->clear();
        for (const auto& o : options) {
            const QString n = QString::number(o.number);
            auto* b = numberButton(QStringLiteral("[") + n + QStringLiteral("번] : ") + o.title,
                                   QStringLiteral("교독문 ") + n + QStringLiteral("번 ") + o.title + QStringLiteral(" 미리보기"),
                                   true);
            b->setObjectName(QStringLiteral("sermon.readingQuick.number.") + n);
            b->setProperty("number", qlonglong(o.number));
            const int64_t number = o.number;
            connect(b, &QAbstractButton::clicked, this, [this, number] {
                // The preview callback, when set, takes over the whole tap; without it the number
                // is selected with no measurement id.
                if (m_preview) m_preview(number);
                else m_pick->selectResponsiveReadingQuickNumber(number, std::nullopt);
            });
            m_numbers->add(b);
        }
    }
    markGrid(m_numbers, [&](int64_t n) { return m_pick->isResponsiveReadingQuickNumberSelected(n); });
}

}  // namespace qm
