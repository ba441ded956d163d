#pragma once
// The Bible passage card: translation and template choice, the rights line of 개역한글 or
// the source note of an original-language text, the reference field and the quick picker.
#include "app/ui/sermon/SermonInputCard.h"

class QComboBox;
class QLabel;

namespace qm {

class BibleQuickPickerView;

class BibleInputCard : public SermonInputCard {
    Q_OBJECT
public:
    BibleInputCard(AppModel& model, const SermonScreenActions& actions);
    void refresh() override;

private:
    QWidget* makeRightsLine();

    QComboBox* m_translation = nullptr;
    QWidget* m_rights = nullptr;
    QLabel* m_sourceNote = nullptr;
    BibleQuickPickerView* m_picker = nullptr;
};

}  // namespace qm
