/*
 * Assembles the responsive-reading number picker from a generic view: one grid of range buttons, a
 * description of the number buttons and a callback that brings the ranges up to date. A range tap
 * only changes the range start in the model; the marks follow when the picker is refreshed. The
 * callbacks share ownership of the quick pick but hold the model by address, so the model must
 * outlive the picker.
 */
#include "app/AppModel.h"
#include "app/ui/sermon/QuickPickerParts.h"
#include "sermon-assistant/SermonQuickPick.h"

namespace qm {

using namespace QuickPickerParts;

namespace {

void refreshReadingRanges(QuickNumberPickerView& picker, AppModel& model, SermonQuickPick& pick) {
    AdaptiveGrid* grid = picker.grid(0);
    const auto starts = pick.responsiveReadingQuickRangeStarts();
    QString key;
    // The key spells out both ends, so a range that only changes its end gives a new key too:
    // ranges 1 to 20 and 21 to 40 give "1-20,21-40,".
    for (int64_t s : starts) key += QString::number(s) + QLatin1Char('-') + QString::number(pick.responsiveReadingQuickRangeEnd(s)) + QLatin1Char(',');
    picker.refillGrid(0, key, [&] {
        for (int64_t s : starts) {
            auto* b = new QuickChoiceButton(span(s, pick.responsiveReadingQuickRangeEnd(s), "번"), std::nullopt, std::nullopt, {});
            b->setObjectName(QStringLiteral("sermon.readingQuick.range.") + QString::number(s));
            b->setProperty("number", qlonglong(s));
            // The start is captured by value, because the loop variable is gone by the time of a
            // click.
            QObject::connect(b, &QAbstractButton::clicked, &picker, [&model, s] { model.setSelectedResponsiveReadingQuickRangeStart(s); });
            grid->add(b);
        }
    });
    const int64_t selectedStart = model.selectedResponsiveReadingQuickRangeStart();
    // Marked outside the refill, since the selection can move while the ranges stay the same.
    markGrid(grid, [&](int64_t s) { return s == selectedStart; });
}

}  // namespace

QuickNumberPickerView* makeResponsiveReadingQuickPicker(AppModel& model, std::shared_ptr<SermonQuickPick> pick,
                                                        QuickNumberPreview preview, QWidget* parent) {
    QuickNumberPickerView::Numbers numbers;
    numbers.name = QStringLiteral("교독문");
    numbers.unit = QStringLiteral("번");
    numbers.previewWords = QStringLiteral("미리보기");
    numbers.identifier = QStringLiteral("sermon.readingQuick.number.");
    numbers.valueWhenUnselected = true;
    numbers.options = [pick] { return quickNumberOptions(pick->visibleResponsiveReadingQuickOptions()); };
    numbers.isSelected = [pick](int64_t n) { return pick->isResponsiveReadingQuickNumberSelected(n); };
    numbers.select = [pick](int64_t n) { pick->selectResponsiveReadingQuickNumber(n, std::nullopt); };
    return new QuickNumberPickerView(
        QStringLiteral("버튼으로 교독문 선택"), {new AdaptiveGrid(122, 150, 7)},
        [m = &model, pick](QuickNumberPickerView& picker) { refreshReadingRanges(picker, *m, *pick); }, std::move(numbers),
        std::move(preview), parent);
}

}  // namespace qm
