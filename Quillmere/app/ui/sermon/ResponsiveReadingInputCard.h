#pragma once
// The responsive-reading card: the marks to type, the template, the number field and the
// number grid, whose taps preview timed from the tap.
#include "app/ui/sermon/SermonInputCard.h"

namespace qm {

class QuickNumberPickerView;

class ResponsiveReadingInputCard : public SermonInputCard {
    Q_OBJECT
public:
    ResponsiveReadingInputCard(AppModel& model, const SermonScreenActions& actions);
    void refresh() override;

private:
    QuickNumberPickerView* m_picker = nullptr;
};

}  // namespace qm
