#pragma once
// The 57 local text tools, in their fixed order. The raw value (the case name) is the
// stored identity: layouts keep tools by it, usage records as "local:" + raw value, custom
// names and descriptions under "local." + raw value. What a tool does is the engine's.
#include "editing-engine/EditingToolCategory.h"
#include "editing-engine/EditingToolExample.h"
#include "foundation/Json.h"
#include <QString>
#include <optional>
#include <vector>

namespace qm {

enum class LocalEditingTool {
    collapseSpaces,
    trimLines,
    removeAllSpaces,
    normalizeKoreanSpacing,
    lowercaseEnglish,
    uppercaseEnglish,
    capitalizeSentences,
    removeEmoji,
    collapseBlankLines,
    removeBlankLines,
    joinLines,
    splitSentences,
    pdfCleanup,
    bulletList,
    squareList,
    circleList,
    dashList,
    referenceList,
    asteriskList,
    numberedList,
    quoteLines,
    indentLines,
    addThousandsSeparators,
    removeNumberSeparators,
    normalizePhoneNumbers,
    extractNumbers,
    arabicToCircled,
    circledToArabic,
    koreanMoney,
    fullAge,
    officialDate,
    todayDate,
    previousSunday,
    upcomingSunday,
    previousWednesday,
    upcomingWednesday,
    nextWeekRange,
    nextMonthRange,
    changeAnalysis,
    normalizeDashes,
    normalizeEllipsis,
    removeRepeatedPunctuation,
    normalizeBrackets,
    wrapParentheses,
    wrapCornerQuotes,
    removeSymbols,
    tabsToSpaces,
    spacesToTabs,
    fullWidthToHalfWidth,
    halfWidthToFullWidth,
    sortLines,
    sortLinesDescending,
    removeDuplicateLines,
    reverseLines,
    estimateSermonTime,
    normalizeBibleReferences,
    auditBibleReferences,
};

const std::vector<LocalEditingTool>& allLocalEditingTools();  // in case order
QString rawValue(LocalEditingTool tool);
// Only an exact case name is a tool.
std::optional<LocalEditingTool> localEditingToolFromRawValue(const QString& raw);
// The catalogue's card title and one-line description (status texts always use the title).
QString title(LocalEditingTool tool);
QString detailText(LocalEditingTool tool);
EditingToolCategory category(LocalEditingTool tool);
// The card's sample, with a new id on every call.
EditingToolExample example(LocalEditingTool tool);

// JSON: the raw value as a string. A string that is no case name fails to decode, and so
// does a list holding one.
json::JsonValue toJson(LocalEditingTool tool);
LocalEditingTool localEditingToolFromJson(const json::JsonNode& node);
std::vector<LocalEditingTool> localEditingToolsFromJson(const json::JsonNode& node);

inline size_t qHash(LocalEditingTool tool, size_t seed = 0) noexcept { return ::qHash(int(tool), seed); }

}  // namespace qm
