#pragma once
// The preview of a Bible passage or a responsive reading: the title with the translation
// badge, the display text (a Hebrew passage right to left when so set), the quality
// notices and the copy button, disabled while a notice blocks export.
#include "app/ui/components/QMGroupBox.h"
#include "app/ui/sermon/SermonScreenActions.h"

namespace qm {

class AppModel;

class SermonTextPreviewCard : public QMGroupBox {
    Q_OBJECT
public:
    SermonTextPreviewCard(AppModel& model, const SermonScreenActions& actions);

private:
    QWidget* makeNotices();

    AppModel& m_model;
    const SermonScreenActions m_actions;
};

}  // namespace qm
