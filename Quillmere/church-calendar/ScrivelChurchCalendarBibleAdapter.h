#pragma once
// The calendar's Bible reader over the sermon data.
#include "church-calendar/ChurchCalendarBibleLookup.h"
#include <memory>

namespace qm {

class SermonDataService;

class ScrivelChurchCalendarBibleAdapter : public ChurchCalendarBibleLookup {
public:
    explicit ScrivelChurchCalendarBibleAdapter(std::shared_ptr<SermonDataService> service) : m_service(std::move(service)) {}

    ChurchCalendarBibleReadiness readiness(BibleTranslation translation, const SermonLoadingState& loading) const override;
    ChurchCalendarBibleLookupResult lookupFullRange(const std::vector<BibleStructuredRange>& ranges,
                                                    BibleTranslation translation) const override;
    // Renders the one verse only, never the whole range again.
    ChurchCalendarBiblePreviewResult lookupFirstVerse(const BibleStructuredRange& range,
                                                      BibleTranslation translation) const override;

    // The message of a thrown sermon-data error.
    static QString describe(const std::exception_ptr& error);

private:
    std::shared_ptr<SermonDataService> m_service;
};

}  // namespace qm
