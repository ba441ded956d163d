#pragma once
// Whether the header verse is the usual day's verse or the lectionary reading.
#include "sermon-data/RawValueEnum.h"
#include <array>

namespace qm {

enum class ChurchCalendarBibleMode { existingBible,
                                     lectionary };
template <> struct EnumCases<ChurchCalendarBibleMode> {
    static constexpr std::array all{ChurchCalendarBibleMode::existingBible, ChurchCalendarBibleMode::lectionary};
};
QString rawValue(ChurchCalendarBibleMode mode);  // "existingBible", "lectionary"

}  // namespace qm
