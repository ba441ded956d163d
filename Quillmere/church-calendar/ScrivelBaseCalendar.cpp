/*
 * Chooses the calendar source by whether both resource paths are found, so a pack with only one of
 * the two takes the built-in year instead of going to verification.
 */
#include "church-calendar/ScrivelBaseCalendar.h"

#include "sermon-data/PackResourceLookup.h"

namespace qm::ScrivelBaseCalendar {

CCCalendarEngine load(const PackResourceLookup& pack) {
    const auto calendar = pack.baseResourcePath(QStringLiteral("calendar-2026"));
    const auto integrity = pack.baseResourcePath(QStringLiteral("integrity"));
    if (calendar && integrity) return CCCalendarEngine::verified(*calendar, *integrity, CCCalendarEngine::seoulTimeZone());
    return CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
}

}  // namespace qm::ScrivelBaseCalendar
