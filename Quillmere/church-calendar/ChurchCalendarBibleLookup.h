#pragma once
// The Bible reader the calendar's provider sees. Called off the main thread.
#include "church-calendar/ChurchCalendarBiblePreviewResult.h"
#include "church-calendar/ChurchCalendarBibleReadiness.h"
#include "sermon-assistant/SermonLoadingState.h"
#include "sermon-data/RenderedBibleText.h"

namespace qm {

class ChurchCalendarBibleLookup {
public:
    virtual ~ChurchCalendarBibleLookup() = default;
    virtual ChurchCalendarBibleReadiness readiness(BibleTranslation translation, const SermonLoadingState& loading) const = 0;
    // Both throw the sermon data's errors.
    virtual ChurchCalendarBibleLookupResult lookupFullRange(const std::vector<BibleStructuredRange>& ranges,
                                                            BibleTranslation translation) const = 0;
    virtual ChurchCalendarBiblePreviewResult lookupFirstVerse(const BibleStructuredRange& range,
                                                              BibleTranslation translation) const = 0;
};

// "요한복음 3:16": the range's book name, its start chapter and its start verse (1 when the
// range starts with a whole chapter).
QString firstVerseReference(const BibleStructuredRange& range);

}  // namespace qm
