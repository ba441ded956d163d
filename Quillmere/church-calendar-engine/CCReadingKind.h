#pragma once
// Which reading of a service a lectionary slot holds, and which one the caller wants.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCReadingKind { first,
                           psalm,
                           epistle,
                           gospel };

template <> struct CCEnumCases<CCReadingKind> {
    static constexpr bool listsAllCases = true;
    static constexpr std::array cases{
        std::pair{CCReadingKind::first, u"first"},
        std::pair{CCReadingKind::psalm, u"psalm"},
        std::pair{CCReadingKind::epistle, u"epistle"},
        std::pair{CCReadingKind::gospel, u"gospel"},
    };
};

// Korean name shown in the reading picker ("구약·사도행전", ...).
QString displayName(CCReadingKind kind);
