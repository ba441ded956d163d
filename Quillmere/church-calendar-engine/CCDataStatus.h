/*
 * Pairs a two-value availability flag with its raw texts; rawValue and fromRawValue accept it,
 * while allCases is withheld by the false listsAllCases.
 */
#pragma once
// Whether the calendar data covers the coming Sunday.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCDataStatus { available,
                          yearPreparing };

template <> struct CCEnumCases<CCDataStatus> {
    static constexpr bool listsAllCases = false;
    static constexpr std::array cases{
        std::pair{CCDataStatus::available, u"available"},
        std::pair{CCDataStatus::yearPreparing, u"yearPreparing"},
    };
};
