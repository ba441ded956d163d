#pragma once
// Picks the reading of one kind out of a day's bundles: dedicated bundles first, then the
// others, each in list order; only a slot's first alternative is ever used.
#include "CCReadingBundle.h"
#include "CCSelectedReading.h"

namespace CCLectionarySelector {
// Never fails; the same arguments always give an equal result.
CCSelectedReading select(const QList<CCReadingBundle>& bundles, CCReadingKind kind);
}  // namespace CCLectionarySelector
