#pragma once
// The four citation settings read together.
#include "corwell/CorwellTitleLanguage.h"

namespace qm {

struct CorwellCitationPreferences {
    bool includesTitle = true;
    CorwellTitleLanguage titleLanguage = CorwellTitleLanguage::korean;
    bool includesScripture = true;
    bool includesPage = false;
    bool operator==(const CorwellCitationPreferences&) const = default;
};

}  // namespace qm
