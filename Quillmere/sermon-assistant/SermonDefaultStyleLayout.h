#pragma once
// The default sermon style as one value: indents, the gap after a verse number, the space
// under a reference heading and the line spacing. The model builds it from its settings.
#include "sermon-data/BibleDisplayOptions.h"

namespace qm {

struct SermonDefaultStyleLayout {
    double listLeadingIndent = 0;     // points
    double numberTextGap = 8;         // points
    double referenceBodySpacing = 0;  // points
    SermonLineSpacingMode lineSpacingMode = SermonLineSpacingMode::document;
    double lineSpacingPercent = 160;  // percent
    bool operator==(const SermonDefaultStyleLayout&) const = default;
};

}  // namespace qm
