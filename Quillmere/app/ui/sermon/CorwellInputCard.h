#pragma once
// The Corwell quotation card. The sermon collection is not built yet: the card says so.
#include "app/ui/sermon/SermonInputCard.h"

namespace qm {

class CorwellInputCard : public SermonInputCard {
    Q_OBJECT
public:
    CorwellInputCard(AppModel& model, const SermonScreenActions& actions);
};

}  // namespace qm
