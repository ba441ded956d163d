#pragma once
// Sheets as the design has them: a dialog that belongs to the window it was opened from —
// modal to that window only, centred on it, following it when it moves or changes size, and
// kept on the screen.
class QDialog;

namespace qm::QMDesign {

// Opens `sheet` (parented to a widget of its window) as such a sheet.
void presentSheet(QDialog* sheet);

}  // namespace qm::QMDesign
