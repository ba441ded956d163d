#pragma once
// What the responsive-reading and hymn pickers share: the frame with its title, range
// captions, number buttons, and marking a grid's selection.
#include "app/ui/sermon/AdaptiveGrid.h"
#include "app/ui/sermon/QuickChoiceButton.h"
#include <QVariant>
#include <cstdint>
#include <functional>

class QVBoxLayout;

namespace qm {

// Previews the tapped number (the screen times it from the tap); when empty, the picker
// asks the model directly.
using QuickNumberPreview = std::function<void(int64_t number)>;

namespace QuickPickerParts {

// A divider, then the grid symbol and the title; returns the layout to add the grids to.
QVBoxLayout* pickerFrame(QWidget* self, const QString& title);
// "1번 ~ 20번"
QString span(int64_t start, int64_t end, const char* unit);
QuickChoiceButton* numberButton(const QString& label, const QString& help, bool valueWhenUnselected);

// Selection of every button of a grid by its "number" property.
template <class Selected> void markGrid(AdaptiveGrid* grid, Selected selected) {
    for (QWidget* w : grid->items())
        if (auto* b = qobject_cast<QuickChoiceButton*>(w)) b->setSelected(selected(b->property("number").toLongLong()));
}

}  // namespace QuickPickerParts
}  // namespace qm
