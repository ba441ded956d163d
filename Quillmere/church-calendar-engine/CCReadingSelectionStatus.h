/*
 * Lists the possible results of picking a reading and gives each a text form. CCSelectedReading
 * carries one of these values beside the kind asked for, and its ranges are filled only for
 * selected.
 */
#pragma once
// Outcome of choosing the lectionary reading.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCReadingSelectionStatus { selected,
                                      existingMode,
                                      yearPreparing,
                                      kindMissing,
                                      referenceUnavailable };

// Each text equals its enumerator's name, so renaming one side alone breaks that match.
template <> struct CCEnumCases<CCReadingSelectionStatus> {
    static constexpr bool listsAllCases = false;
    static constexpr std::array cases{
        std::pair{CCReadingSelectionStatus::selected, u"selected"},
        std::pair{CCReadingSelectionStatus::existingMode, u"existingMode"},
        std::pair{CCReadingSelectionStatus::yearPreparing, u"yearPreparing"},
        std::pair{CCReadingSelectionStatus::kindMissing, u"kindMissing"},
        std::pair{CCReadingSelectionStatus::referenceUnavailable, u"referenceUnavailable"},
    };
};
