#pragma once
// Book groups of the quick picker; each belongs to one testament and covers a range of
// quick-book orders.
#include "BibleTestament.h"
#include "RawValueEnum.h"
#include <array>
#include <cstdint>
#include <optional>

namespace qm {

enum class BibleQuickBookCategory {
    law,
    oldHistory,
    poetry,
    majorProphets,
    minorProphets,
    gospels,
    newHistory,
    paulineLetters,
    generalLetters,
    prophecy,
    apocrypha,
};

template <> struct EnumCases<BibleQuickBookCategory> {
    static constexpr std::array all{
        BibleQuickBookCategory::law,
        BibleQuickBookCategory::oldHistory,
        BibleQuickBookCategory::poetry,
        BibleQuickBookCategory::majorProphets,
        BibleQuickBookCategory::minorProphets,
        BibleQuickBookCategory::gospels,
        BibleQuickBookCategory::newHistory,
        BibleQuickBookCategory::paulineLetters,
        BibleQuickBookCategory::generalLetters,
        BibleQuickBookCategory::prophecy,
        BibleQuickBookCategory::apocrypha,
    };
};

QString rawValue(BibleQuickBookCategory c);
QString displayName(BibleQuickBookCategory c);  // newHistory shows "역사서" like oldHistory
QString categoryDetail(BibleQuickBookCategory c);
BibleTestament testament(BibleQuickBookCategory c);
bool containsOrder(BibleQuickBookCategory c, int64_t order);
// First category of the testament in case order (preselected when the testament changes).
std::optional<BibleQuickBookCategory> firstCategory(BibleTestament t);

}  // namespace qm
