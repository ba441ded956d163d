#pragma once
// Bible text found for the church calendar: a one-verse preview for the header or the full
// reading, with what the sermon data said about it.
#include "sermon-data/BibleContentQualityNotice.h"
#include "sermon-data/BibleTranslation.h"
#include <vector>

namespace qm {

enum class ChurchCalendarBiblePresentation { preview,
                                             full };

struct ChurchCalendarBibleLookupResult {
    QString reference;  // book, chapter and verse of a preview; "성서일과" for a full reading
    BibleTranslation translation = BibleTranslation::revisedKoreanClassic;
    QString translationName;
    QString text;
    ChurchCalendarBiblePresentation presentation = ChurchCalendarBiblePresentation::full;
    std::vector<BibleContentQualityNotice> contentQualityNotices;
    bool containsBibleBodyText = false;

    bool operator==(const ChurchCalendarBibleLookupResult&) const = default;
};

}  // namespace qm
