/*
 * Builds the title and detail lines for the coming Sunday from a calendar snapshot and the user's
 * preferences. The switch in the preferences is checked first, so a disabled calendar gives
 * nothing even when the snapshot is also absent. Otherwise the detail joins the season label and
 * the day's names with a middle dot.
 */
#include "church-calendar/ChurchCalendarPresentation.h"

namespace qm::ChurchCalendarPresentation {

QString primarySeasonLabel(const QString& baseSeason, const QStringList& auxiliaryNames) {
    if (!baseSeason.isEmpty()) return baseSeason;
    if (!auxiliaryNames.isEmpty() && !auxiliaryNames.first().isEmpty()) return auxiliaryNames.first();
    return QStringLiteral("날짜별 절기명 없음");
}

std::optional<ChurchCalendarUpcomingSundayContext> upcomingSundayHeaderContext(const std::optional<CCSnapshot>& snapshot,
                                                                               const ChurchCalendarPreferences& preferences) {
    if (!preferences.isEnabled) return std::nullopt;
    if (!snapshot)
        return ChurchCalendarUpcomingSundayContext{QStringLiteral("주일 정보를 준비하고 있습니다"),
                                                   QStringLiteral("오프라인 교회력을 확인하고 있습니다.")};
    QStringList auxiliary;
    for (const CCAuxiliaryNotice& notice : snapshot->auxiliaryNotices) auxiliary << notice.observance.name;
    const QString primary = primarySeasonLabel(snapshot->baseSeason, auxiliary);
    QStringList names;
    for (const CCObservance& o : snapshot->commemorations) names << o.name;
    names << auxiliary;
    QStringList unique;
    // Commemorations come first and a repeated name keeps its first place: A, B followed by B, C
    // gives A, B, C.
    for (const QString& name : names)
        if (!name.isEmpty() && !unique.contains(name)) unique << name;

    QStringList parts;
    // Goes in front of the season, so the reader learns first that the year's calendar is still
    // being prepared.
    if (snapshot->dataStatus == CCDataStatus::yearPreparing) parts << QStringLiteral("해당 연도 교회력 준비 중");
    parts << primary << unique;
    parts.removeAll(QString());
    return ChurchCalendarUpcomingSundayContext{snapshot->sunday.displayString(), parts.join(QStringLiteral(" · "))};
}

}  // namespace qm::ChurchCalendarPresentation
