#pragma once
// The thirteen Bible translations. The raw value is the Korean title that menus and
// messages show, settings store and a translation file's "translation" key carries.
#include "BibleTestament.h"
#include "RawValueEnum.h"
#include <array>
#include <vector>

namespace qm {

enum class BibleTranslation {
    revisedKorean,
    revisedKoreanClassic,
    newKorean,
    catholic,
    common,
    easy,
    niv,
    kjv,
    nlt,
    hebrew,
    greek,
    lxx,
    vulgate,
};

template <> struct EnumCases<BibleTranslation> {
    static constexpr std::array all{
        BibleTranslation::revisedKorean,
        BibleTranslation::revisedKoreanClassic,
        BibleTranslation::newKorean,
        BibleTranslation::catholic,
        BibleTranslation::common,
        BibleTranslation::easy,
        BibleTranslation::niv,
        BibleTranslation::kjv,
        BibleTranslation::nlt,
        BibleTranslation::hebrew,
        BibleTranslation::greek,
        BibleTranslation::lxx,
        BibleTranslation::vulgate,
    };
};

QString rawValue(BibleTranslation t);
// Base name of the translation's JSON file in "SermonData".
QString resourceName(BibleTranslation t);
// Testament tabs the quick picker offers, in order.
std::vector<BibleTestament> quickPickerTestaments(BibleTranslation t);
// True exactly when the quick picker has an apocrypha tab.
bool hasSeparateApocryphaSection(BibleTranslation t);
// Hebrew is the one right-to-left text.
inline bool isRightToLeft(BibleTranslation t) { return t == BibleTranslation::hebrew; }

}  // namespace qm
