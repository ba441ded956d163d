// What the header's reading slot shows: the day's verse from the model's state, and the
// Sunday's lectionary verse from the calendar model.
#include "HeaderWorld.h"
#include "app/ui/shell/header/HeaderBibleTopReadingSnapshotFactory.h"
#include <gtest/gtest.h>

using namespace qm;
using namespace qm::test;
namespace Factory = HeaderBibleTopReadingSnapshotFactory;

namespace {

using Snapshot = VantorTopReadingSnapshot;
const HeaderBibleResolvedContent verse{{u(u8"데살로니가전서 5:16-18"), u(u8"항상 기뻐하라\n쉬지 말고 기도하라")},
                                       BibleTranslation::revisedKoreanClassic};
// Not an empty string: it holds two lines of a single space, which tells a check for visible text
// from a plain check for emptiness.
const HeaderBibleResolvedContent blank{{u(u8"데살로니가전서 5:16-18"), QStringLiteral(" \n \n")}, BibleTranslation::revisedKoreanClassic};

// Turns a snapshot into one line of text, so a failed check prints both sides in readable form.
// The preparing case carries no text, so a message given with that state cannot slip through
// unseen.
std::string describe(const Snapshot& s) {
    switch (s.kind()) {
    case Snapshot::Case::preparing: return "preparing";
    case Snapshot::Case::failed: return "failed: " + s.text().toStdString();
    case Snapshot::Case::unavailable: return "unavailable: " + s.text().toStdString();
    case Snapshot::Case::ready: return "ready: " + s.content()->previewText().toStdString();
    }
    // The switch covers the four kinds without a default; this return is for a value outside them.
    return {};
}

}  // namespace

TEST(HeaderReadingSnapshot, DaysVerse) {
    using L = HeaderBibleLoadingState;
    struct Row {
        const char* name;
        L loading;
        std::optional<HeaderBibleResolvedContent> resolved;
        // plain is what make() should give and calendar what normalReading() should give for the
        // same input.
        std::string plain, calendar;
    };
    // The loading state decides first: a verse already at hand is not shown while preparing or
    // after a failure. The two functions differ in one row only, the blank text, which make()
    // turns into unavailable and normalReading() passes on as ready.
    const std::vector<Row> rows{
        {"preparing with a verse", L::preparing(), verse, "preparing", "preparing"},
        {"failed with a verse", L::failed(u(u8"찾지 못했습니다.")), verse, "failed: 찾지 못했습니다.", "failed: 찾지 못했습니다."},
        {"ready without content", L::ready(), std::nullopt, "unavailable: 완료된 말씀 결과를 확인할 수 없습니다.",
         "unavailable: 완료된 말씀 결과를 확인할 수 없습니다."},
        {"ready, blank text", L::ready(), blank, "unavailable: 표시할 말씀 본문이 없습니다.", "ready:  \n \n"},
        {"ready", L::ready(), verse, "ready: 항상 기뻐하라\n쉬지 말고 기도하라", "ready: 항상 기뻐하라\n쉬지 말고 기도하라"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(describe(Factory::make(r.loading, r.resolved, 17)), r.plain);
        EXPECT_EQ(describe(Factory::normalReading(r.loading, r.resolved, 17)), r.calendar);
    }
    const Snapshot ready = Factory::make(L::ready(), verse, 17);
    // For the day's verse the bare reference serves as the preview's identifier, the full
    // reading's identifier and the visible reference. The 17 passed to make() comes back as the
    // last field.
    EXPECT_EQ(*ready.content(),
              VantorTopReadingContent(u(u8"개역한글"), u(u8"오늘의 말씀"), u(u8"데살로니가전서 5:16-18"), u(u8"데살로니가전서 5:16-18"),
                                      false, false, u(u8"항상 기뻐하라\n쉬지 말고 기도하라"), u(u8"데살로니가전서 5:16-18"),
                                      u(u8"개역한글"), 17));
}

namespace {

using Result = ScrivelChurchCalendarViewModel::ReadingLookupResult;

// Pairs the given preview with a fixed full text, so the rows below differ by the preview alone.
// The result counts as available even when the preview inside it is not.
Result available(ChurchCalendarBiblePreviewResult preview) {
    const ChurchCalendarBibleLookupResult full{u(u8"성서일과"), BibleTranslation::revisedKoreanClassic, u(u8"개역한글"), u(u8"[성서일과] …"), ChurchCalendarBiblePresentation::full, {}, true};
    return Result::available({std::move(preview), full});
}

ChurchCalendarBiblePreviewResult previewOf(const QString& reference, const QString& text) {
    return ChurchCalendarBiblePreviewResult::available({reference, BibleTranslation::revisedKoreanClassic, u(u8"개역한글"), text, ChurchCalendarBiblePresentation::preview, {}, true});
}

}  // namespace

// The steps share one calendar model and build on each other, so their order matters: no snapshot,
// a refreshed one, all four readings, a date past the calendar's year, and the calendar switched
// off.
TEST(HeaderReadingSnapshot, Lectionary) {
    HeaderWorld w;
    w.startWith([](auto& p) { p.bibleMode = ChurchCalendarBibleMode::lectionary; });
    EXPECT_TRUE(Factory::usesLectionary(*w.calendar));
    EXPECT_EQ(describe(Factory::lectionaryReading(*w.calendar, 15)), "preparing");  // no snapshot yet

    // 4 March 2026 is a Wednesday, so the coming Sunday is four days later, and its date opens the
    // identifiers checked below.
    w.calendar->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);  // Sunday 2026-03-08
    struct Row {
        const char* name;
        std::optional<Result> detailed;
        std::string expected;
    };
    // The message of a preparing result is dropped, while unavailable and failed keep theirs. When
    // only the preview is unavailable, the text joins its reference, the translation's name and
    // the reason with middle dots.
    const std::vector<Row> rows{
        {"no result yet", std::nullopt, "preparing"},
        {"preparing", Result::preparing(u(u8"보이지 않는 문장")), "preparing"},
        {"unavailable", Result::unavailable(u(u8"개역한글 번역 자료가 준비되지 않았습니다.")),
         "unavailable: 개역한글 번역 자료가 준비되지 않았습니다."},
        {"failed", Result::failed(u(u8"디스크 오류")), "failed: 디스크 오류"},
        {"preview unavailable",
         available(ChurchCalendarBiblePreviewResult::unavailable(u(u8"요한복음 4:5"), BibleTranslation::revisedKoreanClassic,
                                                                 u(u8"개역한글"), u(u8"첫 절은 결합된 절이라 나누어 표시하지 않습니다. 전체 범위는 읽을 수 있습니다."))),
         "unavailable: 요한복음 4:5 · 개역한글 · 첫 절은 결합된 절이라 나누어 표시하지 않습니다. 전체 범위는 읽을 수 있습니다."},
        {"preview", available(previewOf(u(u8"요한복음 4:5"), u(u8"사마리아에 있는 수가라 하는 동네에 이르시니"))),
         "ready: 사마리아에 있는 수가라 하는 동네에 이르시니"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        w.calendar->setDetailedReadingResult(r.detailed);
        EXPECT_EQ(describe(Factory::lectionaryReading(*w.calendar, 15)), r.expected);
    }
    // The loop ends on the row with a preview, so that result is still set in the calendar model
    // here.
    const Snapshot ready = Factory::lectionaryReading(*w.calendar, 16);
    // The full reading's identifier is the Sunday's date and the whole range, 4:5-42. The
    // preview's adds its own reference, 4:5, so two previews of one reading stay apart. No reading
    // kind was set, and the default picks the Gospel.
    EXPECT_EQ(*ready.content(),
              VantorTopReadingContent(u(u8"개역한글"), u(u8"성서일과 · 복음서"), u(u8"2026-03-08-요한복음 4:5-42-요한복음 4:5"),
                                      u(u8"2026-03-08-요한복음 4:5-42"), false, false,
                                      u(u8"사마리아에 있는 수가라 하는 동네에 이르시니"), u(u8"요한복음 4:5"), u(u8"개역한글"), 16));

    // All four readings: the notation has its four lines, kept in both identifiers.
    w.startWith([](auto& p) {
        p.bibleMode = ChurchCalendarBibleMode::lectionary;
        p.readingKind = ChurchCalendarReadingKind::all;
    });
    // Refreshed again so that the snapshot's selection is worked out with all four readings
    // instead of the Gospel alone.
    w.calendar->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
    w.calendar->setDetailedReadingResult(available(previewOf(u(u8"출애굽기 17:1"), u(u8"이스라엘 자손의 온 회중이"))));
    const Snapshot all = Factory::lectionaryReading(*w.calendar, 15);
    const QString notation = u(u8"구약·사도행전: 출애굽기 17:1-7\n시편: 시편 95\n서신서: 로마서 5:1-11\n복음서: 요한복음 4:5-42");
    EXPECT_EQ(all.content()->previewID(), u(u8"2026-03-08-") + notation + u(u8"-출애굽기 17:1"));
    EXPECT_EQ(all.content()->fullReadingID(), u(u8"2026-03-08-") + notation);
    // The title names one group only, that of the previewed Exodus verse, and uses a shorter label
    // than the notation's first line does.
    EXPECT_EQ(all.content()->title(), u(u8"성서일과 · 구약"));

    // The year after the calendar's: nothing selected.
    w.calendar->refresh(seoul(2026, 12, 28), BibleTranslation::revisedKoreanClassic);
    // The Sunday after 28 December 2026 is 3 January 2027, which the built-in year does not cover.
    // The slot then says that the year is still being prepared.
    EXPECT_EQ(describe(Factory::lectionaryReading(*w.calendar, 15)), "unavailable: 해당 연도 교회력 준비 중");

    // Switched off: the day's verse, whatever the verse mode.
    w.startWith([](auto& p) {
        p.isEnabled = false;
        p.bibleMode = ChurchCalendarBibleMode::lectionary;
    });
    EXPECT_FALSE(Factory::usesLectionary(*w.calendar));
}

// The built-in calendar has a psalm for this Sunday, Psalm 95, so the gap has to be made by hand
// in a copy of its snapshot.
TEST(HeaderReadingSnapshot, LectionaryWithoutASelectedReading) {
    HeaderWorld w;
    w.startWith([](auto& p) {
        p.bibleMode = ChurchCalendarBibleMode::lectionary;
        p.readingKind = ChurchCalendarReadingKind::psalm;
    });
    // A Sunday whose psalm is missing.
    CCSnapshot snapshot = builtInCalendar().snapshot(seoul(2026, 3, 4), w.calendar->preferences().ccSettings());
    // Status and ranges are changed together, so the snapshot does not claim a missing reading
    // while still listing its verses.
    snapshot.reading.status = CCReadingSelectionStatus::kindMissing;
    snapshot.reading.ranges.clear();
    // Set directly, because a refresh would work the snapshot out again and bring the psalm back.
    w.calendar->setSnapshot(snapshot);
    // No lookup result is set here either, yet the answer is not preparing as in the first row of
    // the test above: a missing selection is noticed before the result is looked at, so the slot
    // does not wait for a text that cannot come.
    EXPECT_EQ(describe(Factory::lectionaryReading(*w.calendar, 15)), "unavailable: 선택한 성서일과 본문을 사용할 수 없습니다.");
}
