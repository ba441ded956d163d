#pragma once
// The 25 built-in important observances: the loader names a day's base observance after
// them, the settings offer them when no calendar data could be loaded, and their ids are
// the default important set.
#include "CCObservance.h"
#include <QList>
#include <QSet>

namespace CCImportantObservance {
// In table order; each entry's originalName equals its name. Built once, on first use.
const QList<CCObservance>& defaults();
// The ids of defaults().
const QSet<QString>& defaultIDs();
}  // namespace CCImportantObservance
