/*
 * Shows hymn categories, topics and numbers as three stacked button grids in one widget. refresh()
 * works from top to bottom: the selected category supplies the topics, and the pick supplies the
 * numbers to list. Each grid has a stored key describing its contents and is rebuilt when that key
 * changes, while the selection is marked again on each refresh. Taps go to the pick, the model or
 * the preview callback, and no handler here calls refresh() itself.
 */
#include "app/ui/sermon/HymnQuickPickerView.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;
using namespace QuickPickerParts;

HymnQuickPickerView::HymnQuickPickerView(AppModel& model, std::shared_ptr<SermonQuickPick> pick, QuickNumberPreview preview,
                                         QWidget* parent)
    : QWidget(parent), m_model(model), m_pick(std::move(pick)), m_preview(std::move(preview)) {
    auto* v = pickerFrame(this, QStringLiteral("분류와 곡명으로 찬송가 선택"));
    m_categories = new AdaptiveGrid(108, 150, 7);
    m_topics = new AdaptiveGrid(112, 170, 7);
    m_numbers = new AdaptiveGrid(180, 260, 7);
    v->addWidget(m_categories);
    v->addWidget(m_topics);
    v->addWidget(m_numbers);
    // Comes last because refresh() uses all three grids, and they must already sit in the layout
    // before one of them is made visible.
    refresh();
}

// Can be called as often as wanted: with unchanged lists it just moves the marks, so the buttons
// and any keyboard focus on them stay in place.
void HymnQuickPickerView::refresh() {
    const auto categories = m_pick->hymnCategories();
    QString key;
    for (const auto& c : categories) key += c.title + QString::number(c.start) + QLatin1Char(',');
    if (key != m_categoryKey) {
        m_categoryKey = key;
        m_categories->clear();
        for (const auto& c : categories) {
            QuickChoiceButton::Style style;
            style.twoLines = true;
            style.minHeight = 42;
            style.valueWhenUnselected = false;
            auto* b = new QuickChoiceButton(c.title, span(c.start, c.end, "장"), std::nullopt, style);
            b->setFont(QMDesign::font(TextStyle::callout, QFont::DemiBold));
            b->setMinimumHeight(42);
            b->setObjectName(QStringLiteral("sermon.hymnQuick.category.") + QString::number(c.start));
            b->setToolTip(c.title + QLatin1Char(' ') + QString::number(c.start) + QStringLiteral("장부터 ") +
                          QString::number(c.end) + QStringLiteral("장"));
            b->setProperty("number", qlonglong(c.start));
            // Copied for the handler, because the loop variable refers into a local vector that
            // ends with this call.
            const HymnCategoryDefinition category = c;
            connect(b, &QAbstractButton::clicked, this, [this, category] { m_pick->selectHymnCategory(category); });
            m_categories->add(b);
        }
    }
    const auto selectedCategory = m_pick->selectedHymnCategory();
    // A category button's "number" is its first hymn, so a selected category starting at 21 marks
    // the button tagged 21 and unmarks the others.
    markGrid(m_categories, [&](int64_t s) { return selectedCategory && selectedCategory->start == s; });

    const std::vector<HymnTopic> topics = selectedCategory ? selectedCategory->topics : std::vector<HymnTopic>{};
    // The string is reused for each grid. Without clearing it the category text would lead the
    // topic key, and a change in the categories would rebuild the topics too.
    key.clear();
    for (const auto& t : topics) key += t.title + QString::number(t.start) + QLatin1Char(',');
    if (key != m_topicKey) {
        m_topicKey = key;
        m_topics->clear();
        for (const auto& t : topics) {
            QuickChoiceButton::Style style;
            style.twoLines = true;
            style.minHeight = 38;
            style.fill = 0.09;
            style.selectedFill = 0.85;
            // The selection is not spoken as a value here; it reaches a screen reader through the
            // button's checked state.
            style.carriesValue = false;
            auto* b = new QuickChoiceButton(t.title, span(t.start, t.end, "장"), std::nullopt, style);
            b->setObjectName(QStringLiteral("sermon.hymnQuick.topic.") + QString::number(t.start));
            b->setToolTip(t.title + QLatin1Char(' ') + QString::number(t.start) + QStringLiteral("장부터 ") +
                          QString::number(t.end) + QStringLiteral("장"));
            b->setProperty("number", qlonglong(t.start));
            const int64_t start = t.start;
            connect(b, &QAbstractButton::clicked, this, [this, start] { m_model.setSelectedHymnTopicStart(start); });
            m_topics->add(b);
        }
    }
    // Hiding the empty grid also removes its row and spacing from the layout, so the numbers move
    // up under the categories.
    m_topics->setVisible(!topics.empty());
    const auto selectedTopic = m_pick->selectedHymnTopic();
    markGrid(m_topics, [&](int64_t s) { return selectedTopic && selectedTopic->start == s; });

    const auto options = m_pick->visibleHymnQuickOptions();
    key.clear();
    // One line per hymn, such as "12:Title". The colon and the line break keep number and title,
    // and one hymn and the next, from running together into the same key.
    for (const auto& o : options) key += QString::number(o.number) + QLatin1Char(':') + o.title + QLatin1Char('\n');
    if (key != m_numberKey) {
        m_numberKey = key;
        m_numbers->clear();
        for (const auto& o : options) {
            const QString n = QString::number(o.number);
            // For hymn 12 the first text reads "[12장] : " and the title; the second spells out the
            // same hymn followed by the preview words.
            auto* b = numberButton(QStringLiteral("[") + n + QStringLiteral("장] : ") + o.title,
                                   QStringLiteral("찬송가 ") + n + QStringLiteral("장 ") + o.title +
                                       QStringLiteral(" 가사와 사진 미리보기"),
                                   false);
            b->setObjectName(QStringLiteral("sermon.hymnQuick.number.") + n);
            b->setProperty("number", qlonglong(o.number));
            const int64_t number = o.number;
            connect(b, &QAbstractButton::clicked, this, [this, number] {
                // With a preview callback the tap goes to it alone, and selecting the number is
                // left to that callback. An empty one makes the pick select the number directly.
                if (m_preview) m_preview(number);
                else m_pick->selectHymnQuickNumber(number, std::nullopt);
            });
            m_numbers->add(b);
        }
    }
    // Asks the pick about each listed number, so the marks are right for kept buttons as well as
    // for new ones.
    markGrid(m_numbers, [&](int64_t n) { return m_pick->isHymnQuickNumberSelected(n); });
}

}  // namespace qm
