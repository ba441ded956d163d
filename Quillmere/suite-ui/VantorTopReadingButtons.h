#pragma once
// Pieces the two top reading views share (not part of the kit's public surface): the
// activation focus modifier and the button set of a ready passage.
#include "suite-ui/VantorTopReadingSnapshot.h"
#include <functional>

class QPushButton;
class QWidget;

namespace VantorTopReadingButtons {

using Action = std::function<void()>;

// The kit's buttons take keyboard focus for activation only (Tab), never for editing.
void activationFocusable(QPushButton* button);

// A text button that calls `action` when pressed; accessible name = title, description = hint.
QPushButton* make(const QString& title, const QString& hint, const Action& action, QWidget* parent);

struct Set {
    QPushButton* chooseAnother;
    QPushButton* openFullReading;
};
// "다른 말씀" and "전체 읽기", each disabled when its policy says no or its action is absent.
Set actionButtons(const VantorTopReadingSnapshot& snapshot, const Action& chooseAnother, const Action& openFullReading,
                  QWidget* parent);

// "다시 시도" for a failed preparation.
QPushButton* retryButton(const Action& retry, QWidget* parent);

}  // namespace VantorTopReadingButtons
