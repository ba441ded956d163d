#pragma once
// The hymn card: the lyrics template, the number field with its search button, and the
// category and number grid, whose taps preview timed from the tap.
#include "app/ui/sermon/SermonInputCard.h"

namespace qm {

class QuickNumberPickerView;

class HymnInputCard : public SermonInputCard {
    Q_OBJECT
public:
    HymnInputCard(AppModel& model, const SermonScreenActions& actions);
    void refresh() override;

private:
    QuickNumberPickerView* m_picker = nullptr;
};

}  // namespace qm
