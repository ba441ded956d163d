#pragma once
// The hymn preview: the lyrics with their copy and insert buttons and, with a data pack,
// the score image with its own copy and insert buttons and the timing marker over it.
#include "app/ui/components/QMGroupBox.h"
#include "app/ui/sermon/SermonScreenActions.h"

namespace qm {

class AppModel;

class SermonHymnPreviewCard : public QMGroupBox {
    Q_OBJECT
public:
    SermonHymnPreviewCard(AppModel& model, const SermonScreenActions& actions);

private:
    QWidget* makeLyrics(bool busy, bool ready);
    QWidget* makePhoto(bool busy, bool ready);

    AppModel& m_model;
    const SermonScreenActions m_actions;
};

}  // namespace qm
