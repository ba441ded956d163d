#pragma once
// The two lines of the header's upcoming-Sunday block.
#include "church-calendar/ChurchCalendarPreferences.h"
#include "church-calendar-engine/CCSnapshot.h"
#include <optional>

namespace qm {

struct ChurchCalendarUpcomingSundayContext {
    QString title;
    QString detail;
    bool operator==(const ChurchCalendarUpcomingSundayContext&) const = default;
};

namespace ChurchCalendarPresentation {
// The base season, else the first auxiliary name, else "날짜별 절기명 없음". Empty means no
// characters at all (white space counts).
QString primarySeasonLabel(const QString& baseSeason, const QStringList& auxiliaryNames);
// None while the calendar is switched off; the waiting texts before the first snapshot.
std::optional<ChurchCalendarUpcomingSundayContext> upcomingSundayHeaderContext(const std::optional<CCSnapshot>& snapshot,
                                                                               const ChurchCalendarPreferences& preferences);
}  // namespace ChurchCalendarPresentation

}  // namespace qm
