/*
 * Lets the user reach a hymn by typing it or by tapping its number. Typed text is stored in the
 * model and the search button then runs the preview, while a tap goes straight to the shared
 * quick-pick object. refresh() updates the common card parts first and then the picker.
 */
#include "app/ui/sermon/HymnInputCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/sermon/QuickPickerParts.h"
#include "app/ui/sermon/SermonCardParts.h"
#include "app/ui/sermon/SermonTemplatePicker.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

HymnInputCard::HymnInputCard(AppModel& model, const SermonScreenActions& actions)
    : SermonInputCard(model, actions, SermonMaterialKind::hymn, QStringLiteral("찬송가 입력"),
                      QStringLiteral("sermon.input.hymn")) {
    label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = contentLayout();
    v->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    addTemplatePicker(row, QStringLiteral("가사 적용 템플릿"), QStringLiteral("sermon.template.hymn"));
    m_template->setToolTip(QStringLiteral("선택한 템플릿은 가사 입력에 적용됩니다."));
    row->addStretch(1);
    v->addLayout(row);
    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, QStringLiteral("sermon.hymn.input"), QStringLiteral("찬송가 1장 또는 찬송가1장"),
                     QStringLiteral("찬송가"), [this](const QString& t) { m_model.setHymnInput(t); });
    auto* search = SermonCardParts::iconButton(QStringLiteral("검색"), QStringLiteral("magnifyingglass"), true,
                                               QStringLiteral("sermon.hymn.search"));
    connect(search, &QPushButton::clicked, this, [this] { runPreview(); });
    // The button is also handed to the base card, which otherwise wouldn't know of a button
    // created here.
    setSearchButton(search);
    input->addWidget(search);
    v->addLayout(input);
    // Without a quick-pick object the card has no number picker and consists of the template and
    // input rows.
    if (m_actions.quickPick) {
        m_picker = makeHymnQuickPicker(m_model, m_actions.quickPick, [this](int64_t n) {
            // The measurement starts before the selection, so its id can travel with the tap and
            // the work of selecting falls within the measured time.
            const QUuid id = beginUserEventMeasurement(m_actions.timing, SermonMaterialKind::hymn);
            m_actions.quickPick->selectHymnQuickNumber(n, id);
        });
        m_picker->setObjectName(QStringLiteral("sermon.hymnQuickPicker"));
        v->addWidget(m_picker);
    }
}

void HymnInputCard::refresh() {
    SermonInputCard::refresh();
    // The picker is optional, so its absence is checked on each refresh.
    if (m_picker) m_picker->refresh();
}

}  // namespace qm
