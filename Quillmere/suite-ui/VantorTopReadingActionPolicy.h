#pragma once
// Whether a slot's two actions apply, from the snapshot alone: only a ready snapshot whose
// producer offers the action and whose passage is not blank (Unicode white space and line
// breaks at both ends do not count).
#include "suite-ui/VantorTopReadingSnapshot.h"

namespace VantorTopReadingActionPolicy {
bool canChooseAnother(const VantorTopReadingSnapshot& snapshot);
bool canOpenFullReading(const VantorTopReadingSnapshot& snapshot);
// The blank test the views share.
bool isBlank(const QString& text);
}  // namespace VantorTopReadingActionPolicy
