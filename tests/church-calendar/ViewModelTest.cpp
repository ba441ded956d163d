// The header's calendar view model over the built-in year and a small year built in code,
// with a Bible provider whose answers the test releases by hand.
#include "CalendarTestWorld.h"
#include "CalendarYearBuilder.h"
#include "church-calendar/ScrivelBaseCalendar.h"
#include "church-calendar/ScrivelChurchCalendarRuntime.h"
#include "church-calendar-engine/CCImportantObservance.h"
#include "foundation/Ids.h"
#include "sermon-data/PackResourceLookup.h"
#include <gtest/gtest.h>
#include <QCoroFuture>
#include <QFile>
#include <QTemporaryDir>
#include "TestSupport.h"

using namespace qm;
using namespace qm::test;

namespace {

using VM = ScrivelChurchCalendarViewModel;
using Result = VM::ReadingLookupResult;

// Fixes the moment in the engine's own Seoul zone, at nine in the morning by default, so the
// calendar day a test names does not shift with the time zone of the machine running it.
QDateTime seoul(int y, int m, int d, int h = 9) { return QDateTime(QDate(y, m, d), QTime(h, 0), CCCalendarEngine::seoulTimeZone()); }

// Loaded on the first call and shared from then on. The reference stays valid until the program
// ends, so a World can take it as its default engine.
const CCCalendarEngine& builtIn() {
    static const CCCalendarEngine engine = CCCalendarEngine::bundled(CCCalendarEngine::seoulTimeZone());
    return engine;
}

// Holds the view model with its preferences store and a provider kept in shared ownership, so the
// test can still release lookups after the model is gone. The model is handed the store held by
// prefs, so it must go before prefs does.
struct World {
    PreferencesWorld prefs;
    std::shared_ptr<GatedProvider> provider = std::make_shared<GatedProvider>();
    std::unique_ptr<VM> model;

    // The preferences are saved before the model is built, which lets a test start in the wanted
    // mode without calling setPreferences. The last argument returns a fixed moment, 4 March 2026
    // at nine, instead of the real time.
    explicit World(ChurchCalendarPreferences p, const CCCalendarEngine& engine = builtIn()) {
        prefs.store.save(p);
        model = std::make_unique<VM>(engine, provider, prefs.store, [] { return seoul(2026, 3, 4); });
    }
    // Lookups still held end once the model is gone, so their suspended work is freed.
    ~World() {
        model.reset();
        // The size is read again on each turn, so a call added while an earlier one is released is
        // reached too. Calls the test has already answered are skipped.
        for (size_t i = 0; i < provider->calls.size(); ++i)
            if (!provider->calls[i].answer) provider->release(i, CCBibleLookupResult::failed(QStringLiteral("test over")));
        // Lets the work resumed by these releases run to its end while the provider and the store
        // still exist.
        settle();
    }
    // Handling one event may post another, for example when a resumed coroutine hands its result
    // on, so several passes are made. It does not wait for work that has posted nothing yet, so
    // release the answer first and settle afterwards.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
};

// Leaves isEnabled at its default, which has to be on for the lookups counted below: with the
// calendar off, a refresh starts none.
ChurchCalendarPreferences lectionary(ChurchCalendarReadingKind kind) {
    ChurchCalendarPreferences p;
    p.bibleMode = ChurchCalendarBibleMode::lectionary;
    p.readingKind = kind;
    return p;
}

}  // namespace

// The second of two quick refreshes wins, even when the first lookup answers later.
TEST(CalendarViewModel, OnlyTheLatestRefreshPublishes) {
    World w(lectionary(ChurchCalendarReadingKind::gospel));
    w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
    w.model->refresh(seoul(2026, 3, 11), BibleTranslation::revisedKoreanClassic);
    // Both lookups have started, the first one is not held back. The check is fatal because
    // calls[0] and calls[1] are indexed below.
    ASSERT_EQ(w.provider->calls.size(), 2u);
    // Each refresh raises the generation by one, so the first lookup belongs to generation 1 and
    // the second to 2.
    EXPECT_EQ(w.model->readingGeneration(), 2);
    // Answered in reverse order on purpose. If the first were released first, the second would
    // overwrite it anyway and the test would prove nothing.
    w.provider->release(1, CCBibleLookupResult::available(u(u8"둘째 본문"), u(u8"개역한글")));
    World::settle();
    // This late answer belongs to generation 1 while the model stands at 2, so the text and status
    // published just before must survive it.
    w.provider->release(0, CCBibleLookupResult::available(u(u8"첫째 본문"), u(u8"개역한글")));
    World::settle();
    EXPECT_EQ(w.model->readingText(), u(u8"둘째 본문"));
    EXPECT_EQ(w.model->readingStatus(), u(u8"개역한글"));
    // 11 March 2026 is a Wednesday, and the snapshot names the Sunday that follows it, the 15th.
    EXPECT_EQ(QM_VALUE(w.model->snapshot()).sunday, CCLocalDate(2026, 3, 15));
    EXPECT_FALSE(w.model->isReadingTaskRunning());
    // The request of each: the header translation and the gospel of that Sunday.
    EXPECT_EQ(w.provider->calls[0].request.translationID, u(u8"개역한글"));
    // The first refresh was for Wednesday 4 March, so its request is for Sunday 8 March: John from
    // 4:5 to 4:42.
    EXPECT_EQ(w.provider->calls[0].request.ranges,
              (QList<CCReadingRange>{CCReadingRange("John", u(u8"요한복음"), 4, 5, 4, 42, false)}));
}

// Turning the lectionary off, or the whole calendar, while a lookup runs drops its answer.
TEST(CalendarViewModel, AnswerAfterTurningTheLectionaryOffIsDropped) {
    // The two lambdas have different types, so both are wrapped in std::function to give the list
    // one element type. Each change gets a fresh World and therefore its own running lookup.
    for (auto change : {std::function<void(ChurchCalendarPreferences&)>([](auto& p) { p.bibleMode = ChurchCalendarBibleMode::existingBible; }),
                        std::function<void(ChurchCalendarPreferences&)>([](auto& p) { p.isEnabled = false; })}) {
        World w(lectionary(ChurchCalendarReadingKind::gospel));
        w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
        // The lookup must be under way before the preferences change, otherwise there would be no
        // answer to drop.
        ASSERT_EQ(w.provider->calls.size(), 1u);
        // Starting from the model's current preferences keeps the difference down to the one field
        // that the change touches.
        ChurchCalendarPreferences off = w.model->preferences();
        change(off);
        w.model->setPreferences(off);
        // A successful answer with text, so the blanks checked below can only come from its being
        // dropped.
        w.provider->release(0, CCBibleLookupResult::available(u(u8"본문"), u(u8"개역한글")));
        World::settle();
        EXPECT_EQ(w.model->readingText(), QString());
        EXPECT_EQ(w.model->readingStatus(), QString());
        EXPECT_FALSE(w.model->readingResult());
        EXPECT_FALSE(w.model->detailedReadingResult());
    }
}

// Lectionary off (or the calendar off): the reading outcome is cleared and nothing starts.
TEST(CalendarViewModel, WithoutTheLectionaryNothingIsLookedUp) {
    World w(lectionary(ChurchCalendarReadingKind::gospel));
    w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
    // Leaves an outcome in the header first. Without it the fields would be blank from the start
    // and the clearing could not be seen.
    w.provider->release(0, CCBibleLookupResult::unavailable(u(u8"없음")));
    World::settle();
    ASSERT_EQ(w.model->readingStatus(), u(u8"없음"));
    for (auto change : {std::function<void(ChurchCalendarPreferences&)>([](auto& p) { p.bibleMode = ChurchCalendarBibleMode::existingBible; }),
                        std::function<void(ChurchCalendarPreferences&)>([](auto& p) { p.isEnabled = false; })}) {
        ChurchCalendarPreferences p = lectionary(ChurchCalendarReadingKind::gospel);
        change(p);
        w.model->setPreferences(p);
        w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
        EXPECT_EQ(w.model->readingText(), QString());
        EXPECT_EQ(w.model->readingStatus(), QString());
        EXPECT_FALSE(w.model->readingResult());
        EXPECT_FALSE(w.model->detailedReadingResult());
        EXPECT_FALSE(w.model->isReadingTaskRunning());
        // The one call is the lookup made before the loop. Neither setPreferences nor the refresh
        // adds to it in either pass.
        EXPECT_EQ(w.provider->calls.size(), 1u);
    }
}

// Runs the answers through one model in turn. Only an available answer fills the text, with the
// translation name as status; preparing and failed leave the text empty and show their message as
// the status.
TEST(CalendarViewModel, AnswersOfEachKind) {
    World w(lectionary(ChurchCalendarReadingKind::gospel));
    struct Row {
        CCBibleLookupResult answer;
        QString text, status;
    };
    // The available row has to stay last, because the preview checks after the loop read the state
    // it leaves behind.
    const std::vector<Row> rows{
        {CCBibleLookupResult::preparing(u(u8"준비 중")), {}, u(u8"준비 중")},
        {CCBibleLookupResult::failed(u(u8"실패")), {}, u(u8"실패")},
        {CCBibleLookupResult::available(u(u8"본문"), u(u8"새번역")), u(u8"본문"), u(u8"새번역")},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
        // Each refresh starts one lookup, so the row index is also the index of its call.
        w.provider->release(i, rows[i].answer);
        World::settle();
        EXPECT_EQ(w.model->readingText(), rows[i].text);
        EXPECT_EQ(w.model->readingStatus(), rows[i].status);
        EXPECT_EQ(w.model->readingResult(), rows[i].answer);
    }
    // Another provider's answer reaches the header without a one-verse preview.
    const auto* preview = w.model->detailedReadingResult()->reading()->preview.unavailableResult();
    // Stops here if the preview does hold a verse, since the pointer is then null and is
    // dereferenced below.
    ASSERT_TRUE(preview);
    // The preview would have shown the first verse of the range, so John 4:5-42 gives 4:5.
    EXPECT_EQ(preview->reference, u(u8"요한복음 4:5"));
    EXPECT_EQ(preview->message, u(u8"정확한 한 절 미리보기를 확인할 수 없습니다. 전체 범위는 읽을 수 있습니다."));
}

// compatibilityResult turns a plain answer into the detailed form. It needs a range to name the
// first verse and a translation name it knows; without either, the result is unavailable even
// though the answer holds text.
TEST(CalendarViewModel, CompatibilityWithoutRangesOrKnownTranslation) {
    const auto available = CCBibleLookupResult::available(u(u8"본문"), u(u8"개역한글"));
    EXPECT_EQ(VM::compatibilityResult(available, CCBibleRequest(u(u8"개역한글"), {})),
              Result::unavailable(u(u8"선택 범위의 첫 절을 확인할 수 없습니다.")));
    // The range is sound here, so the unknown translation name alone causes the refusal. It gives
    // the same message as a request without ranges.
    EXPECT_EQ(VM::compatibilityResult(available, CCBibleRequest(u(u8"다른 역본"), {CCReadingRange("Ps", u(u8"시편"), 23, {}, 23, {}, false)})),
              Result::unavailable(u(u8"선택 범위의 첫 절을 확인할 수 없습니다.")));
    const Result whole =
        VM::compatibilityResult(available, CCBibleRequest(u(u8"개역한글"), {CCReadingRange("Ps", u(u8"시편"), 23, {}, 23, {}, false)}));
    // A whole psalm has no start verse, so the reference falls back to verse 1: Psalm 23 becomes
    // 23:1.
    EXPECT_EQ(whole.reading()->preview.unavailableResult()->reference, u(u8"시편 23:1"));
    EXPECT_EQ(whole.reading()->full,
              (ChurchCalendarBibleLookupResult{u(u8"성서일과"), BibleTranslation::revisedKoreanClassic, u(u8"개역한글"), u(u8"본문"), ChurchCalendarBiblePresentation::full, {}, true}));
}

// For the kind all, the four readings of Sunday 8 March become one selection: the notation has one
// line per reading and the ranges follow in the same order.
TEST(CalendarViewModel, AllReadingsTogether) {
    World w(lectionary(ChurchCalendarReadingKind::all));
    w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
    const auto selection = w.model->effectiveReadingSelection(QM_VALUE(w.model->snapshot()));
    EXPECT_EQ(selection.status, CCReadingSelectionStatus::selected);
    EXPECT_EQ(selection.notation, u(u8"구약·사도행전: 출애굽기 17:1-7\n시편: 시편 95\n서신서: 로마서 5:1-11\n복음서: 요한복음 4:5-42"));
    // Psalm 95 is read whole, so its two verse fields stay empty while the chapter is given as
    // both start and end.
    EXPECT_EQ(selection.ranges, (QList<CCReadingRange>{CCReadingRange("Exod", u(u8"출애굽기"), 17, 1, 17, 7, false),
                                                       CCReadingRange("Ps", u(u8"시편"), 95, {}, 95, {}, false),
                                                       CCReadingRange("Rom", u(u8"로마서"), 5, 1, 5, 11, false),
                                                       CCReadingRange("John", u(u8"요한복음"), 4, 5, 4, 42, false)}));
    // The four readings travel in a single lookup, not one each.
    ASSERT_EQ(w.provider->calls.size(), 1u);
    EXPECT_EQ(w.provider->calls[0].request.ranges, selection.ranges);
}

// A Sunday whose bundles have no psalm: `all` cannot be put together and nothing is looked up.
TEST(CalendarViewModel, AllWithoutAPsalmIsKindMissing) {
    // Declared before the World so that it outlives the model, which is built from a reference to
    // it.
    const CCCalendarEngine small(cc_test::validYear(), CCCalendarEngine::seoulTimeZone());
    World w(lectionary(ChurchCalendarReadingKind::all), small);
    w.model->refresh(seoul(2026, 1, 1), BibleTranslation::revisedKoreanClassic);
    // One absent reading is enough to refuse the whole selection. The readings that do exist are
    // not offered as a partial one, and the other fields stay empty.
    EXPECT_EQ(w.model->effectiveReadingSelection(QM_VALUE(w.model->snapshot())),
              (VM::EffectiveReadingSelection{CCReadingSelectionStatus::kindMissing, {}, std::nullopt}));
    EXPECT_TRUE(w.provider->calls.empty());
    // The gospel alone is there.
    w.model->setPreferences(lectionary(ChurchCalendarReadingKind::gospel));
    // The count goes from 0 to 1: the change of preferences and the refresh together start one
    // lookup, and the same model recovers from the missing kind.
    w.model->refresh(seoul(2026, 1, 1), BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(w.provider->calls.size(), 1u);
    EXPECT_EQ(w.model->effectiveReadingSelection(QM_VALUE(w.model->snapshot())).notation, u(u8"요한복음 1:1-5"));
}

// 28 December 2026 is a Monday, so the Sunday that follows is 3 January 2027, beyond the built-in
// year. The selection reports that the year is being prepared, not that a kind is missing.
TEST(CalendarViewModel, YearNotPreparedForAll) {
    World w(lectionary(ChurchCalendarReadingKind::all));
    w.model->refresh(seoul(2026, 12, 28), BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(QM_VALUE(w.model->snapshot()).dataStatus, CCDataStatus::yearPreparing);
    EXPECT_EQ(w.model->effectiveReadingSelection(QM_VALUE(w.model->snapshot())).status, CCReadingSelectionStatus::yearPreparing);
    ChurchCalendarPreferences existing = lectionary(ChurchCalendarReadingKind::all);
    existing.bibleMode = ChurchCalendarBibleMode::existingBible;
    w.model->setPreferences(existing);
    // Goes back to a date with readings for all four kinds, so the status below can come only from
    // the Bible mode.
    w.model->refresh(seoul(2026, 3, 4), BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(w.model->effectiveReadingSelection(QM_VALUE(w.model->snapshot())).status, CCReadingSelectionStatus::existingMode);
}

// Summaries come from the year's data alone: no refresh is made here and the preferences are the
// defaults.
TEST(CalendarViewModel, SundaySummaries) {
    World w(ChurchCalendarPreferences{});
    const auto year = w.model->sundaySummaries(2026);
    // From 4 January to 27 December is 357 days, or 51 weeks, which makes 52 Sundays counting both
    // ends.
    ASSERT_EQ(year.size(), 52);
    // Season and color are copied from the entry itself, so this line pins down just the date.
    EXPECT_EQ(year.first(), (VM::SundaySummary{CCLocalDate(2026, 1, 4), year.first().season, year.first().color}));
    EXPECT_EQ(year.last().date, CCLocalDate(2026, 12, 27));
    const auto easter = std::find_if(year.begin(), year.end(), [](const auto& s) { return s.date == CCLocalDate(2026, 4, 5); });
    // Easter must be found before the iterator is dereferenced below.
    ASSERT_NE(easter, year.end());
    EXPECT_EQ(easter->season, u(u8"부활주일"));
    EXPECT_EQ(easter->color, CCLiturgicalColor::white);
    EXPECT_EQ(easter->id(), QStringLiteral("2026-04-05"));
    // A neighbouring year without data gives an empty list instead of an error.
    EXPECT_TRUE(w.model->sundaySummaries(2025).isEmpty());
    EXPECT_TRUE(w.model->sundaySummaries(2027).isEmpty());
}

// Checks the label shown beside a previewed verse. The verse is matched against the Sunday's
// readings, and the chosen kind supplies the label when no reading matches.
TEST(CalendarViewModel, PreviewReadingDisplayName) {
    struct Row {
        const char* name;
        ChurchCalendarReadingKind kind;
        QDateTime at;
        QString reference;
        QString expected;
    };
    // A match wins over the chosen kind: under gospel, 1 Peter 1:9 is labelled as the epistle, but
    // 1:10 lies one verse past the end and falls back to the gospel's label. Under all, the
    // fallback is the general word for a passage, as with Acts 2:13. A first reading is named by
    // its source, Acts or Old Testament; its fallback label names both.
    const std::vector<Row> rows{
        {"Acts as the first reading", ChurchCalendarReadingKind::all, seoul(2026, 4, 8), u(u8"사도행전 2:22"), u(u8"사도행전")},
        {"start verse before the range", ChurchCalendarReadingKind::all, seoul(2026, 4, 8), u(u8"사도행전 2:13"), u(u8"성구")},
        {"a whole psalm", ChurchCalendarReadingKind::gospel, seoul(2026, 4, 8), u(u8"시편 16:5"), u(u8"시편")},
        {"epistle", ChurchCalendarReadingKind::gospel, seoul(2026, 4, 8), u(u8"베드로전서 1:9"), u(u8"서신서")},
        {"past the end verse", ChurchCalendarReadingKind::gospel, seoul(2026, 4, 8), u(u8"베드로전서 1:10"), u(u8"복음서")},
        {"Old Testament first reading", ChurchCalendarReadingKind::psalm, seoul(2026, 3, 4), u(u8"출애굽기 17:1"), u(u8"구약")},
        {"not parsable, all", ChurchCalendarReadingKind::all, seoul(2026, 3, 4), u(u8"아무 글"), u(u8"성구")},
        {"not parsable, first", ChurchCalendarReadingKind::oldTestamentOrActs, seoul(2026, 3, 4), u(u8"아무 글"), u(u8"구약·사도행전")},
        {"no record: year not prepared", ChurchCalendarReadingKind::epistle, seoul(2026, 12, 28), u(u8"로마서 5:1"), u(u8"서신서")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new World for each row, since the kind is set through the preferences. The lookup
        // started by the refresh is never answered here, as the label does not depend on it.
        World w(lectionary(r.kind));
        w.model->refresh(r.at, BibleTranslation::revisedKoreanClassic);
        EXPECT_EQ(w.model->previewReadingDisplayName(r.reference), r.expected);
    }
}

namespace {

// A data pack carrying base resources from a folder.
class PackFolder : public PackResourceLookup {
public:
    // Maps resource names without their extension to full file paths. Tests add entries between
    // loads to offer one file at a time.
    std::map<QString, QString> base;
    // Offers no ordinary resource, so whatever a load takes from this pack came through
    // baseResourcePath.
    std::optional<QString> resourcePath(const QString&) const override { return std::nullopt; }
    std::optional<QString> baseResourcePath(const QString& name) const override {
        auto it = base.find(name);
        return it == base.end() ? std::nullopt : std::optional<QString>(it->second);
    }
};

// Opened without the text flag so the bytes arrive unchanged; the length and hash computed from
// them depend on that.
QByteArray builtInBytes(const QString& name) {
    QFile f(CCCalendarEngine::builtInResourceFolder() + QLatin1Char('/') + name);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The built-in year with one season renamed, and an integrity record that proves it.
struct PackWorld {
    // The folder is deleted together with this object, so the paths put into the pack are good
    // only while the PackWorld lives.
    QTemporaryDir dir;
    // Starts out empty. The constructor writes both files but offers neither; each test registers
    // the ones it wants found.
    PackFolder pack;
    PackWorld() {
        QByteArray calendar = builtInBytes(QStringLiteral("calendar-2026.json"));
        // The quotes are part of the search, so only a whole string value is replaced. Each
        // replacement adds 7 bytes in UTF-8, three for each of two syllables and one for the
        // space.
        calendar.replace(u(u8"\"부활주일\"").toUtf8(), u(u8"\"팩의 부활주일\"").toUtf8());
        write(QStringLiteral("calendar-2026.json"), calendar);
        // Written after the replacement, because the byte count and the hash must describe the
        // changed calendar.
        write(QStringLiteral("integrity.json"),
              QStringLiteral(R"({"schemaVersion":1,"file":"calendar-2026.json","byteCount":%1,"sha256":"%2"})")
                  .arg(calendar.size())
                  .arg(sha256Hex(calendar))
                  .toUtf8());
    }
    // Replaces a file of the same name. A test can thus swap the calendar and leave the old
    // integrity record beside it.
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // The season name of Easter, 5 April 2026, tells which copy an engine was loaded from.
    QString easterSeason(const CCCalendarEngine& engine) const { return QM_VALUE(engine.record(CCLocalDate(2026, 4, 5))).baseSeason; }
};

}  // namespace

// Offers the pack's files one after the other and reads the Easter season after each load: first
// nothing, then the calendar alone, then the calendar with its integrity record.
TEST(CalendarLoading, PackCopyOnlyWhenBothResourcesAreThere) {
    PackWorld w;
    EXPECT_EQ(w.easterSeason(ScrivelBaseCalendar::load(NoPackResources())), u(u8"부활주일"));
    w.pack.base[QStringLiteral("calendar-2026")] = w.dir.filePath(QStringLiteral("calendar-2026.json"));
    EXPECT_EQ(w.easterSeason(ScrivelBaseCalendar::load(w.pack)), u(u8"부활주일"));  // no integrity: built in
    w.pack.base[QStringLiteral("integrity")] = w.dir.filePath(QStringLiteral("integrity.json"));
    const CCCalendarEngine fromPack = ScrivelBaseCalendar::load(w.pack);
    EXPECT_EQ(w.easterSeason(fromPack), u(u8"팩의 부활주일"));
    EXPECT_EQ(fromPack.timeZone().id(), QByteArray("Asia/Seoul"));
}

// A pack copy that fails its proof is not replaced by the built-in year: the caller is told.
TEST(CalendarLoading, ADamagedPackCopyThrows) {
    PackWorld w;
    QByteArray calendar = builtInBytes(QStringLiteral("calendar-2026.json"));
    // The record still describes the renamed calendar written by PackWorld. These bytes lack the
    // longer season name and carry one changed letter, so neither their length nor their hash
    // agrees with it.
    w.write(QStringLiteral("calendar-2026.json"), calendar.replace("white", "whitE"));
    w.pack.base[QStringLiteral("calendar-2026")] = w.dir.filePath(QStringLiteral("calendar-2026.json"));
    // With both resources offered, the load goes on to the proof. The calendar alone would have
    // led to the built-in year.
    w.pack.base[QStringLiteral("integrity")] = w.dir.filePath(QStringLiteral("integrity.json"));
    EXPECT_THROW(ScrivelBaseCalendar::load(w.pack), CCCalendarError);
}

TEST(CalendarLoading, ObservanceListLoadsOnceAndFallsBack) {
    int loads = 0;
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void. The counter is captured by reference to be read after the loads.
    ObservanceListLoader failing([&]() -> CCCalendarEngine {
        ++loads;
        throw CCCalendarError::resourceMissing();
    });
    // The future is passed as a parameter, not captured, so it lives in the coroutine's own frame
    // while it is suspended.
    const QList<CCObservance> fallback = waitFor([](QFuture<QList<CCObservance>> f) -> Task<QList<CCObservance>> {
        co_return co_await f;
    }(failing.value()));
    // The exception does not reach the caller: the future finishes normally with the default
    // observances.
    EXPECT_EQ(fallback, CCImportantObservance::defaults());
    // Asks a second time. The count of 1 below shows that the first outcome is kept, even though
    // it came from a failure.
    failing.value().waitForFinished();
    EXPECT_EQ(loads, 1);

    ObservanceListLoader loading([] { return builtIn(); });
    loading.value().waitForFinished();
    const QList<CCObservance> list = loading.value().result();
    EXPECT_EQ(list, builtIn().availableObservances());
    // Two empty lists would also compare equal, so the size shows that the year really supplied
    // entries.
    EXPECT_GT(list.size(), 25);
}
