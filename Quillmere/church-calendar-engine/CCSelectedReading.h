#pragma once
// The lectionary reading chosen for a day, or the reason there is nothing to quote.
#include "CCReadingKind.h"
#include "CCReadingRange.h"
#include "CCReadingSelectionStatus.h"
#include <QList>
#include <QStringList>
#include <optional>

struct CCSelectedReading {
    CCReadingSelectionStatus status = CCReadingSelectionStatus::kindMissing;
    CCReadingKind kind = CCReadingKind::first;  // the kind asked for
    std::optional<QString> bundleID;
    std::optional<QString> bundleName;
    std::optional<QString> originalNotation;             // the slot's whole notation
    std::optional<QString> selectedAlternativeNotation;  // the alternative used
    QList<CCReadingRange> ranges;                        // empty unless status is selected
    QStringList notices;                                 // the parser's remarks on that alternative

    // The forms a snapshot makes itself: only status and kind set.
    static CCSelectedReading existingMode(CCReadingKind kind);
    static CCSelectedReading yearPreparing(CCReadingKind kind);

    bool operator==(const CCSelectedReading& o) const;
};
