#pragma once
// Which dated notices a snapshot shows: all, or only those of the important observances.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCDisplayMode { all,
                           important };

template <> struct CCEnumCases<CCDisplayMode> {
    static constexpr bool listsAllCases = true;
    static constexpr std::array cases{
        std::pair{CCDisplayMode::all, u"all"},
        std::pair{CCDisplayMode::important, u"important"},
    };
};
