#pragma once
// Which lectionary reading the header shows; `all` shows the four together.
#include "sermon-data/RawValueEnum.h"
#include <array>

namespace qm {

enum class ChurchCalendarReadingKind { all,
                                       oldTestamentOrActs,
                                       psalm,
                                       epistle,
                                       gospel };
template <> struct EnumCases<ChurchCalendarReadingKind> {
    static constexpr std::array all{ChurchCalendarReadingKind::all, ChurchCalendarReadingKind::oldTestamentOrActs,
                                    ChurchCalendarReadingKind::psalm, ChurchCalendarReadingKind::epistle,
                                    ChurchCalendarReadingKind::gospel};
};
QString rawValue(ChurchCalendarReadingKind kind);  // the case name
// The picker's label: "모두", "구약·사도행전", "시편", "서신서", "복음서".
QString displayName(ChurchCalendarReadingKind kind);

}  // namespace qm
