#include "app/ui/sermon/CorwellInputCard.h"

#include "app/ui/components/QMLabel.h"
#include "app/ui/sermon/SermonAssistantView.h"
#include <QVBoxLayout>

namespace qm {

CorwellInputCard::CorwellInputCard(AppModel& model, const SermonScreenActions& actions)
    : SermonInputCard(model, actions, SermonMaterialKind::corwell, sermonMaterialTitle(SermonMaterialKind::corwell),
                      QStringLiteral("corwell-sermon-controls-anchor")) {
    contentLayout()->addWidget(new QMLabel(QStringLiteral("코웰 설교 인용은 준비 중입니다."), QMDesign::TextStyle::callout,
                                           QMLabel::Tone::secondary));
}

}  // namespace qm
