#pragma once
// Whether the caller keeps its own Bible reading or wants the coming Sunday's lectionary reading.
#include "CCRawValue.h"
#include <array>
#include <utility>

enum class CCVerseMode { existing,
                         lectionary };

template <> struct CCEnumCases<CCVerseMode> {
    static constexpr bool listsAllCases = true;
    static constexpr std::array cases{
        std::pair{CCVerseMode::existing, u"existing"},
        std::pair{CCVerseMode::lectionary, u"lectionary"},
    };
};
