#pragma once
// The settings window's card for the saved last AI proposal: a button that deletes it, and
// the app's undo record of it, after the user confirms; the outcome goes to the main
// window's status line.
#include "app/ui/settings/DeferredSettingsCard.h"

namespace qm {

class AppModel;
class Dialogs;

class AIHistorySettingsCard : public DeferredSettingsCard {
    Q_OBJECT
public:
    // Without dialogs the button stays disabled: nothing is deleted unasked.
    AIHistorySettingsCard(AppModel& model, Dialogs* dialogs, QWidget* parent = nullptr);

    static QString title();
    // Asks, and deletes when the user agrees.
    static void confirmAndClear(AppModel& model, Dialogs& dialogs);
};

}  // namespace qm
