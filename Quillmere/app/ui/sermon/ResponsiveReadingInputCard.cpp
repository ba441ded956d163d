/*
 * Adds to the shared input card a hint, a template row, a number field with its preview and insert
 * buttons, and, where a quick pick is supplied, a grid of numbers. Typed text goes straight into
 * the model, while a tap on a number goes through the quick pick with the id of a measurement. The
 * grid is brought up to date by refresh(), which the owning screen calls after model changes.
 */
#include "app/ui/sermon/ResponsiveReadingInputCard.h"

#include "app/AppModel.h"
#include "app/ui/components/QMDesign.h"
#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/QuickPickerParts.h"
#include "sermon-assistant/SermonQuickPick.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace qm {

using namespace QMDesign;

ResponsiveReadingInputCard::ResponsiveReadingInputCard(AppModel& model, const SermonScreenActions& actions)
    : SermonInputCard(model, actions, SermonMaterialKind::responsiveReading, QStringLiteral("교독문 입력"),
                      QStringLiteral("sermon.input.responsiveReading")) {
    label()->setFont(QMDesign::font(TextStyle::headline, QFont::DemiBold));
    auto* v = contentLayout();
    v->setSpacing(10);
    v->addWidget(new QMLabel(QStringLiteral("인도자는 ●, 회중은 ○, 다같이는 ◑ 표시를 붙여 입력합니다."), TextStyle::callout,
                             QMLabel::Tone::secondary));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    addTemplatePicker(row, QStringLiteral("적용 템플릿"), QStringLiteral("sermon.template.responsiveReading"));
    row->addStretch(1);
    v->addLayout(row);
    auto* input = new QHBoxLayout;
    input->setSpacing(10);
    addMaterialField(input, QStringLiteral("sermon.responsiveReading.input"), QStringLiteral("교독문 1번 또는 교독문1번"),
                     QStringLiteral("교독문"), [this](const QString& t) { m_model.setResponsiveReadingInput(t); });
    addPreviewAndInsertButtons(input, QStringLiteral("responsiveReading"));
    v->addLayout(input);
    // The quick pick is optional: without one the card has no grid and m_picker stays null, which
    // refresh() has to allow for.
    if (m_actions.quickPick) {
        m_picker = makeResponsiveReadingQuickPicker(m_model, m_actions.quickPick, [this](int64_t n) {
            // The measurement starts before the selection, so the time the selection takes is
            // included and its id can be handed over with the number.
            const QUuid id = beginUserEventMeasurement(m_actions.timing, SermonMaterialKind::responsiveReading);
            m_actions.quickPick->selectResponsiveReadingQuickNumber(n, id);
        });
        m_picker->setObjectName(QStringLiteral("sermon.readingQuickPicker"));
        v->addWidget(m_picker);
    }
}

void ResponsiveReadingInputCard::refresh() {
    SermonInputCard::refresh();
    if (m_picker) m_picker->refresh();
}

}  // namespace qm
