/*
 * Converts date formats to and from their stored text, with both directions scanning one table so
 * that they agree.
 */
#include "editing-engine/NumericDateFormat.h"

namespace qm {

static const std::pair<NumericDateFormat, const char*> kFormats[] = {
    {NumericDateFormat::yearMonthDayWeekday, "yearMonthDayWeekday"},
    {NumericDateFormat::yearMonthDayParenthesizedWeekday, "yearMonthDayParenthesizedWeekday"},
    {NumericDateFormat::yearMonthDayShortWeekday, "yearMonthDayShortWeekday"},
    {NumericDateFormat::dottedCompactWeekday, "dottedCompactWeekday"},
    {NumericDateFormat::dottedShortWeekday, "dottedShortWeekday"},
};

QString rawValue(NumericDateFormat f) {
    for (const auto& [value, raw] : kFormats)
        if (value == f) return QString::fromLatin1(raw);
    // Reached only by a value without a table row, so a new enumerator needs its row too.
    return {};
}

std::optional<NumericDateFormat> numericDateFormatFromRawValue(const QString& raw) {
    for (const auto& [value, text] : kFormats)
        if (raw == QLatin1String(text)) return value;
    // Matching is exact, including case.
    return std::nullopt;
}

}  // namespace qm
