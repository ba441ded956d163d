/*
 * Defines the three timings a notice can have and the table that pairs them with their raw text.
 */
#pragma once
// How a dated notice relates to today.
#include "CCRawValue.h"
#include <array>
#include <utility>

// A period that starts today counts as today; ongoing means it began earlier and has not ended.
enum class CCAuxiliaryTiming { today,
                               upcoming,
                               ongoing };

template <> struct CCEnumCases<CCAuxiliaryTiming> {
    static constexpr bool listsAllCases = false;
    static constexpr std::array cases{
        std::pair{CCAuxiliaryTiming::today, u"today"},
        std::pair{CCAuxiliaryTiming::upcoming, u"upcoming"},
        std::pair{CCAuxiliaryTiming::ongoing, u"ongoing"},
    };
};
