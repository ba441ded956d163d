#pragma once
// Which notices the header announces: all, or only the important ones.
#include "sermon-data/RawValueEnum.h"
#include <array>

namespace qm {

enum class ChurchCalendarDisplayMode { all,
                                       importantOnly };
template <> struct EnumCases<ChurchCalendarDisplayMode> {
    static constexpr std::array all{ChurchCalendarDisplayMode::all, ChurchCalendarDisplayMode::importantOnly};
};
QString rawValue(ChurchCalendarDisplayMode mode);  // "all", "importantOnly"

}  // namespace qm
