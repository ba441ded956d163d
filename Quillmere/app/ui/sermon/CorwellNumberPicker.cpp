/*
 * Offers the sermons in two steps: a row of range buttons and a grid for the chosen range. The
 * range buttons are made once, while the grid is rebuilt when the listed sermons change. Clicks go
 * to the model's Corwell actions, and the marks for the chosen range and sermon are set in
 * refresh() from what the model then holds, not in the click handlers.
 */
#include "app/ui/sermon/CorwellNumberPicker.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace qm {

using namespace QMDesign;

CorwellNumberPicker::CorwellNumberPicker(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    setObjectName(QStringLiteral("corwell.numberPicker"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    v->addWidget(new QMLabel(QStringLiteral("설교 선택"), TextStyle::subheadline, QMLabel::Tone::primary, nullptr,
                             QFont::DemiBold));
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (int64_t start : blockStarts) {
        // A block covers its start and the 29 numbers after it: 1 gives 1~30 and 121 gives
        // 121~150. The cap keeps a label from running past 150.
        const int64_t end = std::min<int64_t>(start + 29, 150);
        const QString label = QString::number(start) + u'~' + QString::number(end) + u'편';
        QuickChoiceButton::Style style;
        style.minHeight = 30;
        style.fill = 0.07;
        style.selectedFill = 0.16;
        auto* b = new QuickChoiceButton(label, std::nullopt, std::nullopt, style);
        identify(b, QStringLiteral("corwell.range.") + QString::number(start), QStringLiteral("코웰 설교 ") + label);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(b, &QAbstractButton::clicked, this, [this, start] { m_model.corwell().selectCorwellQuickRange(start); });
        row->addWidget(b, 1);
        m_blocks.push_back(b);
    }
    v->addLayout(row);
    m_gridHolder = new QWidget;
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnMinimumWidth(0, 10);
    m_grid->setColumnMinimumWidth(1, 10);
    v->addWidget(m_gridHolder);
    // Comes last because refresh() needs the range buttons and the grid to exist.
    refresh();
}

void CorwellNumberPicker::refresh() {
    const int64_t start = m_model.selectedCorwellQuickRangeStart();
    // The buttons were added in the order of blockStarts, so one index serves both.
    for (size_t i = 0; i < m_blocks.size(); ++i) m_blocks[i]->setSelected(blockStarts[i] == start);

    const auto sermons = m_model.corwell().corwellQuickSermons();
    QString key;
    // The key joins numbers and titles, one sermon a line, so a changed title rebuilds the grid as
    // much as another range does. With an equal key the buttons stay and only their selection is
    // updated.
    for (const CorwellSermon* s : sermons) key += QString::number(s->number) + u':' + s->koreanTitle + u'\n';
    if (key != m_gridKey) {
        m_gridKey = key;
        // Deletion is deferred because a refresh may be running inside the click of one of these
        // buttons.
        for (QuickChoiceButton* b : m_sermons) b->deleteLater();
        m_sermons.clear();
        int index = 0;
        for (const CorwellSermon* s : sermons) {
            QuickChoiceButton::Style style;
            style.leadingText = true;
            style.minHeight = 44;
            style.fill = 0.05;
            style.selectedFill = 0.16;
            style.valueWhenUnselected = false;
            style.maxLines = 6;
            style.padding = 10;
            const QString n = QString::number(s->number);
            auto* b = new QuickChoiceButton(QStringLiteral("[") + n + QStringLiteral("편] ") + s->koreanTitle, std::nullopt,
                                            std::nullopt, style);
            identify(b, QStringLiteral("corwell.sermon.") + n, QStringLiteral("코웰 설교 ") + n + QStringLiteral("편 ") + s->koreanTitle);
            b->setProperty("number", qlonglong(s->number));
            // The click handler captures the number by value, so it doesn't depend on the sermon
            // pointer remaining valid.
            const int64_t number = s->number;
            connect(b, &QAbstractButton::clicked, this, [this, number] { m_model.corwell().selectCorwellQuickSermon(number); });
            // Fills row by row: index 0 goes to row 0, column 0, index 1 to row 0, column 1, and
            // index 5 to row 2, column 1.
            m_grid->addWidget(b, index / 2, index % 2);
            m_sermons.push_back(b);
            ++index;
        }
    }
    const auto selected = m_model.selectedCorwellSermonNumber();
    // Without a selected number no button is marked. A selected sermon outside the listed range
    // marks none either.
    for (QuickChoiceButton* b : m_sermons) b->setSelected(selected && b->property("number").toLongLong() == *selected);
    // Disabling the parent widget disables its buttons with it, including those just created.
    setEnabled(!m_model.isBusy() && m_model.corwellService != nullptr);
}

}  // namespace qm
