/*
 * Lists what can trigger a new snapshot and gives each trigger a text form. The enum and the table
 * below it belong together: a reason has a text only through its row.
 */
#pragma once
// Causes for recomputing a snapshot (for the caller's bookkeeping; the engine does not read it).
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCRefreshReason { initial,
                             koreanMidnight,
                             appActivated,
                             wokeFromSleep,
                             systemTimeChanged,
                             settingsChanged };

// The flag states that every enumerator has a row, so adding a reason means adding its pair here
// too.
template <> struct CCEnumCases<CCRefreshReason> {
    static constexpr bool listsAllCases = true;
    static constexpr std::array cases{
        std::pair{CCRefreshReason::initial, u"initial"},
        std::pair{CCRefreshReason::koreanMidnight, u"koreanMidnight"},
        std::pair{CCRefreshReason::appActivated, u"appActivated"},
        std::pair{CCRefreshReason::wokeFromSleep, u"wokeFromSleep"},
        std::pair{CCRefreshReason::systemTimeChanged, u"systemTimeChanged"},
        std::pair{CCRefreshReason::settingsChanged, u"settingsChanged"},
    };
};
