#pragma once
// Right-to-left preview of a Hebrew passage: every line is wrapped in Unicode
// directional isolates so verse numbers stay left-to-right on the chosen side.
#include "BibleDisplayOptions.h"
#include "foundation/Text.h"
#include <QString>
#include <vector>

namespace qm::HebrewBiblePreviewLayout {

// numberRanges: UTF-16 ranges of the verse numbers in text, as the renderer reports them.
QString text(const QString& text, const std::vector<text::Utf16Range>& numberRanges,
             HebrewVerseNumberPosition position);

}  // namespace qm::HebrewBiblePreviewLayout
