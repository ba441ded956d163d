// The two lines of the upcoming-Sunday block.
#include "CalendarTestWorld.h"
#include "church-calendar/ChurchCalendarPresentation.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;

namespace {

// The observance inside gets the same id and name as the notice, so a row needs to state them only
// once.
CCAuxiliaryNotice notice(const QString& id, const QString& name) {
    CCAuxiliaryNotice n;
    n.id = id;
    n.observance = CCObservance(id, name);
    return n;
}

// today equals sunday in every snapshot, so the rows do not cover a weekday looking ahead to its
// Sunday.
CCSnapshot snapshot(CCLocalDate sunday, QString season, QList<CCObservance> commemorations, QList<CCAuxiliaryNotice> notices,
                    CCDataStatus status = CCDataStatus::available) {
    CCSnapshot s;
    s.sunday = sunday;
    s.today = sunday;
    s.baseSeason = std::move(season);
    s.commemorations = std::move(commemorations);
    s.auxiliaryNotices = std::move(notices);
    s.dataStatus = status;
    return s;
}

}  // namespace

TEST(ChurchCalendarPresentation, UpcomingSundayContext) {
    struct Row {
        const char* name;
        std::optional<CCSnapshot> snapshot;
        QString title, detail;
    };
    // The detail line joins with " · " the primary label, then the commemorations, then the
    // notices. Repeats are found by name, not id: "a" and "a2" share a name and appear once, at
    // the commemoration's place. The primary label takes no part in this, so a season or first
    // notice name can appear twice. A year in preparation puts its own text in front.
    const std::vector<Row> rows{
        {"Palm Sunday", snapshot({2026, 3, 29}, u(u8"사순절"), {CCObservance("palm-sunday", u(u8"종려주일"))}, {notice("holy-week", u(u8"고난주간"))}),
         "2026.03.29", u(u8"사순절 · 종려주일 · 고난주간")},
        {"year not prepared, nothing named", snapshot({2027, 1, 3}, {}, {}, {}, CCDataStatus::yearPreparing), "2027.01.03",
         u(u8"해당 연도 교회력 준비 중 · 날짜별 절기명 없음")},
        {"primary from the first notice, named again", snapshot({2026, 12, 27}, {}, {}, {notice("christmas", u(u8"성탄절"))}),
         "2026.12.27", u(u8"성탄절 · 성탄절")},
        {"a commemoration that is also a notice is named once, in its place",
         snapshot({2026, 5, 24}, u(u8"성령강림주일"), {CCObservance("a", u(u8"코웰회심기념주일"))},
                  {notice("b", u(u8"가정의 달")), notice("a2", u(u8"코웰회심기념주일"))}),
         "2026.05.24", u(u8"성령강림주일 · 코웰회심기념주일 · 가정의 달")},
        {"an empty first notice name falls back", snapshot({2026, 6, 7}, {}, {}, {notice("x", {}), notice("y", u(u8"맥추감사"))}),
         "2026.06.07", u(u8"날짜별 절기명 없음 · 맥추감사")},
        {"white space is content", snapshot({2026, 6, 14}, QStringLiteral(" "), {}, {}), "2026.06.14", QStringLiteral(" ")},
        {"the season is not compared with the names", snapshot({2026, 4, 5}, u(u8"부활주일"), {CCObservance("easter", u(u8"부활주일"))}, {}),
         "2026.04.05", u(u8"부활주일 · 부활주일")},
        {"no snapshot yet", std::nullopt, u(u8"주일 정보를 준비하고 있습니다"), u(u8"오프라인 교회력을 확인하고 있습니다.")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto context = ChurchCalendarPresentation::upcomingSundayHeaderContext(r.snapshot, ChurchCalendarPreferences{});
        // ASSERT stops before the dereferences below; while the calendar is enabled, even a
        // missing snapshot gives a placeholder context.
        ASSERT_TRUE(context);
        EXPECT_EQ(context->title, r.title);
        EXPECT_EQ(context->detail, r.detail);
    }
    ChurchCalendarPreferences off;
    // Switched off, the calendar gives no context at all, and this comes before the placeholder
    // for a missing snapshot.
    off.isEnabled = false;
    EXPECT_FALSE(ChurchCalendarPresentation::upcomingSundayHeaderContext(rows[0].snapshot, off));
    EXPECT_FALSE(ChurchCalendarPresentation::upcomingSundayHeaderContext(std::nullopt, off));
}

// A season that is not empty wins; otherwise the first name is used, and the fixed text if that is
// empty or there are no names.
TEST(ChurchCalendarPresentation, PrimarySeasonLabel) {
    EXPECT_EQ(ChurchCalendarPresentation::primarySeasonLabel(u(u8"대림절"), {u(u8"x")}), u(u8"대림절"));
    EXPECT_EQ(ChurchCalendarPresentation::primarySeasonLabel({}, {u(u8"성탄절"), u(u8"x")}), u(u8"성탄절"));
    // Only the first name is considered: it is empty here, and "x" behind it is not used in its
    // place.
    EXPECT_EQ(ChurchCalendarPresentation::primarySeasonLabel({}, {{}, u(u8"x")}), u(u8"날짜별 절기명 없음"));
    EXPECT_EQ(ChurchCalendarPresentation::primarySeasonLabel({}, {}), u(u8"날짜별 절기명 없음"));
}
