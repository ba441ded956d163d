/*
 * Builds the hymn picker out of the shared QuickNumberPickerView: two grid fills for categories
 * and topics, and the callbacks that list, mark and select hymn numbers. A refresh fills the
 * categories, then the topics of the selected category, then the view lists the numbers. A tap on
 * a category goes to the pick and one on a topic to the model; neither handler redraws, so the
 * marks follow at the next refresh.
 */
#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/sermon/QuickPickerParts.h"
#include "sermon-assistant/SermonQuickPick.h"

namespace qm {

using namespace QMDesign;
using namespace QuickPickerParts;

namespace {

// "<title> 1장부터 20장"
QString hymnSpanHelp(const QString& title, int64_t start, int64_t end) {
    return title + QLatin1Char(' ') + QString::number(start) + QStringLiteral("장부터 ") + QString::number(end) + QStringLiteral("장");
}

void refreshHymnCategories(QuickNumberPickerView& picker, SermonQuickPick& pick) {
    AdaptiveGrid* grid = picker.grid(0);
    const auto categories = pick.hymnCategories();
    QString key;
    // Titles and starts joined, such as "A1,B21,": while this text stays the same, refillGrid()
    // keeps the existing buttons and skips the fill.
    for (const auto& c : categories) key += c.title + QString::number(c.start) + QLatin1Char(',');
    picker.refillGrid(0, key, [&] {
        for (const auto& c : categories) {
            QuickChoiceButton::Style style;
            style.twoLines = true;
            style.minHeight = 42;
            style.valueWhenUnselected = false;
            auto* b = new QuickChoiceButton(c.title, span(c.start, c.end, "장"), std::nullopt, style);
            b->setFont(QMDesign::font(TextStyle::callout, QFont::DemiBold));
            // sizeHint() gives a two-line style a floor of 36, so a height of 42 has to be set on
            // the widget itself.
            b->setMinimumHeight(42);
            b->setObjectName(QStringLiteral("sermon.hymnQuick.category.") + QString::number(c.start));
            b->setToolTip(hymnSpanHelp(c.title, c.start, c.end));
            b->setProperty("number", qlonglong(c.start));
            // The handler needs its own copy, since the vector being looped over is gone once this
            // function returns. The pick can be held by reference because the picker's callbacks
            // share its ownership.
            const HymnCategoryDefinition category = c;
            QObject::connect(b, &QAbstractButton::clicked, &picker, [&pick, category] { pick.selectHymnCategory(category); });
            grid->add(b);
        }
    });
    const auto selected = pick.selectedHymnCategory();
    // Marked outside the refill, as the selection can change while the key does not. With no
    // selection each button is unmarked.
    markGrid(grid, [&](int64_t s) { return selected && selected->start == s; });
}

void refreshHymnTopics(QuickNumberPickerView& picker, AppModel& model, SermonQuickPick& pick) {
    AdaptiveGrid* grid = picker.grid(1);
    const auto category = pick.selectedHymnCategory();
    // Without a selected category the list is empty, which clears earlier topics and hides the
    // grid below.
    const std::vector<HymnTopic> topics = category ? category->topics : std::vector<HymnTopic>{};
    QString key;
    for (const auto& t : topics) key += t.title + QString::number(t.start) + QLatin1Char(',');
    picker.refillGrid(1, key, [&] {
        for (const auto& t : topics) {
            QuickChoiceButton::Style style;
            style.twoLines = true;
            style.minHeight = 38;
            style.fill = 0.09;
            style.selectedFill = 0.85;
            // Leaves the spoken value empty whether selected or not; a screen reader still gets
            // the choice from the checked state.
            style.carriesValue = false;
            auto* b = new QuickChoiceButton(t.title, span(t.start, t.end, "장"), std::nullopt, style);
            b->setObjectName(QStringLiteral("sermon.hymnQuick.topic.") + QString::number(t.start));
            b->setToolTip(hymnSpanHelp(t.title, t.start, t.end));
            b->setProperty("number", qlonglong(t.start));
            const int64_t start = t.start;
            QObject::connect(b, &QAbstractButton::clicked, &picker, [&model, start] { model.setSelectedHymnTopicStart(start); });
            grid->add(b);
        }
    });
    grid->setVisible(!topics.empty());
    const auto selected = pick.selectedHymnTopic();
    markGrid(grid, [&](int64_t s) { return selected && selected->start == s; });
}

}  // namespace

// The view's constructor already refreshes, so the model and the pick are read before this
// returns. The model is held by plain pointer and must outlive the picker.
QuickNumberPickerView* makeHymnQuickPicker(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QuickNumberPreview preview,
                                           QWidget* parent) {
    QuickNumberPickerView::Numbers numbers;
    numbers.name = QStringLiteral("찬송가");
    numbers.unit = QStringLiteral("장");
    numbers.previewWords = QStringLiteral("가사와 사진 미리보기");
    numbers.identifier = QStringLiteral("sermon.hymnQuick.number.");
    numbers.valueWhenUnselected = false;
    numbers.options = [pick] { return quickNumberOptions(pick->visibleHymnQuickOptions()); };
    numbers.isSelected = [pick](int64_t n) { return pick->isHymnQuickNumberSelected(n); };
    numbers.select = [pick](int64_t n) { pick->selectHymnQuickNumber(n, std::nullopt); };
    // The fills ask for these grids by position, 0 for categories and 1 for topics, so their order
    // here matters.
    return new QuickNumberPickerView(
        QStringLiteral("분류와 곡명으로 찬송가 선택"), {new AdaptiveGrid(108, 150, 7), new AdaptiveGrid(112, 170, 7)},
        [m = &model, pick](QuickNumberPickerView& picker) {
            refreshHymnCategories(picker, *pick);
            refreshHymnTopics(picker, *m, *pick);
        },
        std::move(numbers), std::move(preview), parent);
}

}  // namespace qm
