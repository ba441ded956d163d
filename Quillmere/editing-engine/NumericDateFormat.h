#pragma once
// Formats of the date-insertion tools; stored by case name.
#include <QString>
#include <optional>

namespace qm {

enum class NumericDateFormat {
    yearMonthDayWeekday,
    yearMonthDayParenthesizedWeekday,
    yearMonthDayShortWeekday,
    dottedCompactWeekday,
    dottedShortWeekday,
};

QString rawValue(NumericDateFormat f);
std::optional<NumericDateFormat> numericDateFormatFromRawValue(const QString& raw);

}  // namespace qm
