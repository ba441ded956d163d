// The calendar's Bible lookup: every message over a Bible reader double and the loading
// states, and the real reader over the sermon data (readiness, first verse, merged verse,
// whole chapter, full reading).
#include "CalendarTestWorld.h"
#include "church-calendar/ScrivelChurchCalendarBibleAdapter.h"
#include "church-calendar/ScrivelZedazeZevevidoZarBibleProvider.h"
#include "church-calendar/SermonLoadingStateMirror.h"
#include "foundation/Async.h"
#include "sermon-data/SermonDataService.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

using namespace qm;
using namespace qm::test;

namespace {

using Result = ScrivelZedazeZevevidoZarBibleProvider::ReadingLookupResult;

// Covers verses 16 to 18 of chapter 3, despite the name. The start verse is what a preview refers
// to, so tests using this range expect the reference 요한복음 3:16.
const CCReadingRange john316("John", u(u8"요한복음"), 3, 16, 3, 18, false);

// A Bible reader answering as scripted and counting its calls.
class ScriptedLookup : public ChurchCalendarBibleLookup {
public:
    ChurchCalendarBibleReadiness readinessAnswer = ChurchCalendarBibleReadiness::ready();
    // When set, the full lookup throws a SermonLookupError with this text; previewThrows does the
    // same for the first verse. Each can fail without the other.
    std::optional<QString> fullThrows;
    QString fullText = u(u8"[성서일과]\n16 하나님이 세상을 이처럼 사랑하사");
    std::optional<QString> previewThrows;
    // Mutable because the overrides that count are const, and atomic so that a lookup on another
    // thread can count too.
    mutable std::atomic_int previewCalls{0}, fullCalls{0};

    // Ignores the loading state, so a row that sets readinessAnswer gets that answer whatever the
    // state is.
    ChurchCalendarBibleReadiness readiness(BibleTranslation, const SermonLoadingState&) const override { return readinessAnswer; }
    ChurchCalendarBibleLookupResult lookupFullRange(const std::vector<BibleStructuredRange>&, BibleTranslation t) const override {
        // Counted before the possible throw, so a failed call is counted as well.
        ++fullCalls;
        if (fullThrows) throw SermonLookupError(*fullThrows);
        // Echoes the translation it was asked for, so a wrong one passed by the provider would
        // show in the result.
        return {u(u8"성서일과"), t, rawValue(t), fullText, ChurchCalendarBiblePresentation::full, {}, true};
    }
    ChurchCalendarBiblePreviewResult lookupFirstVerse(const BibleStructuredRange& r, BibleTranslation t) const override {
        ++previewCalls;
        if (previewThrows) throw SermonLookupError(*previewThrows);
        return ChurchCalendarBiblePreviewResult::available(
            {firstVerseReference(r), t, rawValue(t), u(u8"하나님이"), ChurchCalendarBiblePresentation::preview, {}, true});
    }
};

struct LookupSetup {
    std::shared_ptr<ScriptedLookup> lookup = std::make_shared<ScriptedLookup>();
    bool adapterThrows = false;
    SermonLoadingState loading = SermonLoadingState::ready();
    int loadingReads = 0;

    // Both callbacks capture this, so the setup must outlive the provider. In return, fields
    // changed after this call take effect at the provider's next lookup, which
    // EngineViewOfTheResult relies on.
    ScrivelZedazeZevevidoZarBibleProvider provider() {
        return ScrivelZedazeZevevidoZarBibleProvider(
            [this]() -> std::shared_ptr<const ChurchCalendarBibleLookup> {
                // The thrown text says that this sentence must not be seen. Rows with
                // adapterThrows expect wording based on the loading state instead, so a provider
                // that leaked this text would fail them.
                if (adapterThrows) throw SermonLookupError(u(u8"이 문장은 보이지 않아야 합니다"));
                return lookup;
            },
            [this] {
                // Lets a test prove that a lookup ended before it asked for the loading state.
                ++loadingReads;
                return loading;
            });
    }
};

// Flattens a result into one line, such as "failed: ..." or "available, preview unavailable: ...",
// for comparison and for failure output. The names are indexed by the numeric value of the kind,
// so they must stay in the order of the Case enum. The reading is touched once the kind is known
// to be available.
std::string describe(const Result& r) {
    static const char* names[] = {"available", "preparing", "unavailable", "failed"};
    std::string s = names[int(r.kind())];
    if (r.kind() != Result::Case::available) return s + ": " + r.message().toStdString();
    if (const auto* p = r.reading()->preview.unavailableResult()) return s + ", preview unavailable: " + p->message.toStdString();
    return s;
}

}  // namespace

TEST(CalendarBibleLookup, EveryMessage) {
    // arrange changes a fresh setup, whose defaults give a complete reading, so a row states just
    // what differs. expected is in the form describe() produces.
    struct Row {
        const char* name;
        std::function<void(LookupSetup&)> arrange;
        QString translationID;
        QList<CCReadingRange> ranges;
        std::string expected;
    };
    const QString krv = u(u8"개역한글");
    const QList<CCReadingRange> one{john316};
    // The rows also fix which condition wins. With the reader missing, the loading state picks the
    // message: loading and idle both mean preparing, while a finished, failed or cancelled load
    // means failed. After a load with failures the message lists each failed item, joined by a
    // comma, even though 개역한글 is not one of them. With a reader present its readiness decides,
    // then the ranges, then the full text, and last the preview, whose failure leaves the result
    // available.
    const std::vector<Row> rows{
        {"translation not among the thirteen", [](LookupSetup&) {}, u(u8"개역성경"), one,
         "unavailable: 선택한 번역 자료를 퀼미어에서 찾지 못했습니다."},
        {"reader missing while loading", [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::loading(QUuid::createUuid()); },
         krv, one, "preparing: 개역한글 번역 자료를 준비하고 있습니다."},
        {"reader missing, nothing started", [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::idle(); },
         krv, one, "preparing: 개역한글 번역 자료를 준비하고 있습니다."},
        {"reader missing after a load with failures",
         [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::ready({u(u8"개역개정"), u(u8"찬송가")}); }, krv, one,
         "failed: 준비하지 못한 자료: 개역개정, 찬송가"},
        {"reader missing after a complete load", [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::ready(); },
         krv, one, "failed: 준비 완료 뒤에도 번역 자료 연결을 찾지 못했습니다."},
        {"reader missing, load failed",
         [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::failed(u(u8"디스크를 읽지 못했습니다.")); }, krv, one,
         "failed: 설교 자료를 준비하지 못했습니다: 디스크를 읽지 못했습니다."},
        {"reader missing, load cancelled", [](LookupSetup& s) { s.adapterThrows = true; s.loading = SermonLoadingState::cancelled(); },
         krv, one, "failed: 설교 자료 준비가 취소되어 본문을 표시할 수 없습니다."},
        {"translation still preparing", [](LookupSetup& s) { s.lookup->readinessAnswer = ChurchCalendarBibleReadiness::preparing(); },
         u(u8"새번역"), one, "preparing: 새번역 번역 자료를 준비하고 있습니다."},
        {"translation unavailable",
         [](LookupSetup& s) { s.lookup->readinessAnswer = ChurchCalendarBibleReadiness::unavailable(u(u8"개역한글 번역 자료가 준비되지 않았습니다.")); },
         krv, one, "unavailable: 개역한글 번역 자료가 준비되지 않았습니다."},
        {"no ranges", [](LookupSetup&) {}, krv, {}, "unavailable: 선택한 성서일과 범위가 없습니다."},
        {"full rendering threw", [](LookupSetup& s) { s.lookup->fullThrows = u(u8"요한복음 3장을 찾지 못했습니다."); }, krv, one,
         "failed: 요한복음 3장을 찾지 못했습니다."},
        {"full text blank", [](LookupSetup& s) { s.lookup->fullText = QStringLiteral(" \n\t "); }, krv, one,
         "unavailable: 선택한 성서일과 전체 본문이 비어 있습니다."},
        {"first verse threw", [](LookupSetup& s) { s.lookup->previewThrows = u(u8"절을 찾지 못했습니다."); }, krv, one,
         "available, preview unavailable: 첫 절을 표시하지 못했습니다. 전체 범위는 읽을 수 있습니다. 절을 찾지 못했습니다."},
        {"everything there", [](LookupSetup&) {}, krv, one, "available"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new setup per row keeps scripted answers and call counts from carrying over.
        LookupSetup s;
        r.arrange(s);
        EXPECT_EQ(describe(s.provider().lookupReadingNow(CCBibleRequest(r.translationID, r.ranges))), r.expected);
    }
}

TEST(CalendarBibleLookup, UnknownTranslationNeverAsksTheLoadingState) {
    LookupSetup s;
    s.provider().lookupReadingNow(CCBibleRequest(u(u8"개역성경"), {john316}));
    // Zero reads show that the name is checked before the loading state is consulted, and zero
    // full calls that the reader is not asked for text either.
    EXPECT_EQ(s.loadingReads, 0);
    EXPECT_EQ(s.lookup->fullCalls, 0);
}

TEST(CalendarBibleLookup, BlankFullTextTriesNoPreview) {
    LookupSetup s;
    s.lookup->fullText = QStringLiteral("\n");
    s.provider().lookupReadingNow(CCBibleRequest(u(u8"개역한글"), {john316}));
    // A blank full text ends the lookup as unavailable before the first verse is requested.
    EXPECT_EQ(s.lookup->previewCalls, 0);
}

TEST(CalendarBibleLookup, AThrowingPreviewStillGivesTheFullReading) {
    LookupSetup s;
    s.lookup->previewThrows = u(u8"x");
    const Result r = s.provider().lookupReadingNow(CCBibleRequest(u(u8"개역한글"), {john316}));
    // Stops here if there is no reading, since the lines below dereference it.
    ASSERT_EQ(r.kind(), Result::Case::available);
    const auto* preview = r.reading()->preview.unavailableResult();
    ASSERT_TRUE(preview);
    // The reader threw and so returned no reference. The provider has to supply this one from the
    // requested range, together with the translation name.
    EXPECT_EQ(preview->reference, u(u8"요한복음 3:16"));
    EXPECT_EQ(preview->translationName, u(u8"개역한글"));
    EXPECT_EQ(r.reading()->full.reference, u(u8"성서일과"));
    EXPECT_EQ(r.reading()->full.text, u(u8"[성서일과]\n16 하나님이 세상을 이처럼 사랑하사"));
}

// Through the engine's interface only the full text and the translation name arrive.
TEST(CalendarBibleLookup, EngineViewOfTheResult) {
    LookupSetup s;
    auto provider = s.provider();
    const CCBibleLookupResult r = waitFor(provider.lookup(CCBibleRequest(u(u8"개역한글"), {john316})));
    EXPECT_EQ(r, CCBibleLookupResult::available(u(u8"[성서일과]\n16 하나님이 세상을 이처럼 사랑하사"), u(u8"개역한글")));
    // The same provider is used again: its callbacks read the setup at each lookup, so the missing
    // reader and the cancelled state apply to the second call.
    s.adapterThrows = true;
    s.loading = SermonLoadingState::cancelled();
    EXPECT_EQ(waitFor(provider.lookup(CCBibleRequest(u(u8"개역한글"), {john316}))),
              CCBibleLookupResult::failed(u(u8"설교 자료 준비가 취소되어 본문을 표시할 수 없습니다.")));
}

namespace {

// Builds the JSON of one book. Entry c of counts is the number of verses in chapter c + 1, so {1,
// 1, 18} gives two one-verse chapters, a third of 18 verses and a verseCount of 20. Chapter and
// verse keys are strings counted from 1. A verse found in texts, keyed by chapter and verse, takes
// that text; the rest get a generated sentence naming their place, which tests can look for.
QJsonObject book(const QString& name, const QString& shortName, const std::vector<int>& counts, QJsonArray spans = {},
                 std::map<std::pair<int, int>, QString> texts = {}) {
    QJsonObject chapters;
    int total = 0;
    for (size_t c = 0; c < counts.size(); ++c) {
        QJsonObject verses;
        for (int v = 1; v <= counts[c]; ++v) {
            auto it = texts.find({int(c + 1), v});
            verses[QString::number(v)] = it != texts.end() ? it->second : QStringLiteral("%1 %2장 %3절 말씀").arg(name).arg(c + 1).arg(v);
        }
        chapters[QString::number(c + 1)] = verses;
        total += counts[c];
    }
    QJsonObject b{{"name", name}, {"short", shortName}, {"chapters", chapters}, {"verseCount", total}};
    // The key is left out when there are no spans, so a plain book carries no verseSpans member at
    // all.
    if (!spans.isEmpty()) b["verseSpans"] = spans;
    return b;
}

// 개역한글 of three books: 요한복음 3 plain, 마태복음 5:1-2 merged into one numbered unit,
// 시편 23 whole. 새번역's file is not valid JSON.
struct SermonDataWorld {
    // Declared before the service, so it is destroyed after it: the files stay on disk for as long
    // as this world holds the service.
    QTemporaryDir dir;
    std::shared_ptr<SermonDataService> service;

    SermonDataWorld() {
        // Both verses of the merged unit carry this same text, and the span entry for 5:1-2 marks
        // them as one.
        const QString same = u(u8"예수께서 무리를 보시고 산에 올라가 앉으시니");
        const QJsonArray books{
            book(u(u8"마태복음"), u(u8"마"), {1, 1, 1, 1, 3},
                 QJsonArray{QJsonObject{{"chapter", 5}, {"startVerse", 1}, {"endVerse", 2}}}, {{{5, 1}, same}, {{5, 2}, same}}),
            book(u(u8"요한복음"), u(u8"요"), {1, 1, 18}, {}, {{{3, 16}, u(u8"하나님이 세상을 이처럼 사랑하사")}}),
            book(u(u8"시편"), u(u8"시"), std::vector<int>(23, 6)),
        };
        // Summed from the books so that the file's total agrees with its content: 7 verses in
        // 마태복음, 20 in 요한복음 and 23 × 6 = 138 in 시편 make 165.
        int total = 0;
        for (const auto& b : books) total += b.toObject()["verseCount"].toInt();
        write("SermonData/BibleKRV.json",
              QJsonDocument(QJsonObject{{"version", 1}, {"translation", u(u8"개역한글")}, {"verseCount", total}, {"books", books}})
                  .toJson());
        write("SermonData/BibleNew.json", "{ not json");
        service = std::make_shared<SermonDataService>(ResourceBundle(QStringLiteral("test"), {dir.path()}),
                                                      std::make_shared<NoPackResources>());
    }
    // Creates the parent directory first, because opening a file for writing does not. The file is
    // closed when f goes out of scope, so its bytes are flushed by the time this returns.
    void write(const QString& relative, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(dir.filePath(relative)).absolutePath());
        QFile f(dir.filePath(relative));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    // Asks for the index so that the service attempts the load now. A failure is swallowed on
    // purpose: for 새번역 it is the expected outcome, and the Readiness test looks at it afterwards
    // through the adapter.
    void prepare(BibleTranslation t) {
        try {
            service->bibleIndex(t);
        } catch (...) {
        }
    }
};

// Leaving out both verse numbers asks for a whole chapter.
BibleStructuredRange range(const QString& id, const QString& name, int64_t c, std::optional<int64_t> v, int64_t ec,
                           std::optional<int64_t> ev) {
    return {id, name, c, v, ec, ev, false};
}

}  // namespace

TEST(CalendarBibleAdapter, Readiness) {
    SermonDataWorld w;
    ScrivelChurchCalendarBibleAdapter adapter(w.service);
    const auto krv = BibleTranslation::revisedKoreanClassic, fresh = BibleTranslation::newKorean,
               kjv = BibleTranslation::kjv;
    using R = ChurchCalendarBibleReadiness;
    // Before anything is loaded.
    EXPECT_EQ(adapter.readiness(krv, SermonLoadingState::loading(QUuid::createUuid())), R::preparing());
    // Idle means unavailable here, while the provider calls it preparing when it has no reader at
    // all. The two answers come from different places and should not be merged.
    EXPECT_EQ(adapter.readiness(krv, SermonLoadingState::idle()), R::unavailable(u(u8"개역한글 번역 자료가 준비되지 않았습니다.")));
    EXPECT_EQ(adapter.readiness(krv, SermonLoadingState::cancelled()), R::unavailable(u(u8"개역한글 번역 자료가 준비되지 않았습니다.")));
    // The failure list counts only if it names the translation asked about. With KJV in it the
    // message says that preparation failed; with just 개역개정 in it, below, KJV is merely not ready.
    EXPECT_EQ(adapter.readiness(kjv, SermonLoadingState::ready({u(u8"KJV")})),
              R::unavailable(u(u8"KJV 번역 자료를 준비하지 못했습니다.")));
    EXPECT_EQ(adapter.readiness(kjv, SermonLoadingState::ready({u(u8"개역개정")})),
              R::unavailable(u(u8"KJV 번역 자료가 준비되지 않았습니다.")));
    // The reason of a failed load is passed on word for word, without the translation's name.
    EXPECT_EQ(adapter.readiness(kjv, SermonLoadingState::failed(u(u8"실패한 이유"))), R::unavailable(u(u8"실패한 이유")));
    w.prepare(krv);
    // This load fails on the malformed file, which sets up the three checks on fresh below.
    w.prepare(fresh);
    // Loaded: ready whatever the loading state says; a failed load gives its own message.
    EXPECT_EQ(adapter.readiness(krv, SermonLoadingState::loading(QUuid::createUuid())), R::ready());
    EXPECT_EQ(adapter.readiness(krv, SermonLoadingState::idle()), R::ready());
    // While loading is still going on, the failure is not reported yet and the answer stays
    // preparing.
    EXPECT_EQ(adapter.readiness(fresh, SermonLoadingState::loading(QUuid::createUuid())), R::preparing());
    const R failed = adapter.readiness(fresh, SermonLoadingState::ready());
    EXPECT_EQ(failed.kind, R::Case::unavailable);
    // The exact wording of the load failure is left open. It must be there and must differ from
    // the general "not ready" sentence, which would hide the cause.
    EXPECT_FALSE(failed.message.isEmpty());
    EXPECT_FALSE(failed.message.contains(u(u8"준비되지 않았습니다")));
}

// The reading slot's words for a lookup that failed in a way no one describes.
TEST(CalendarBibleAdapter, AFailureOfNoKnownKindIsStillASentence) {
    // Throws an int, which is no std::exception and has no what() to quote, so the fallback
    // sentence has to be used.
    EXPECT_EQ(ScrivelChurchCalendarBibleAdapter::describe(std::make_exception_ptr(7)), u(u8"알 수 없는 오류가 발생했습니다."));
}

TEST(CalendarBibleAdapter, FirstVerse) {
    SermonDataWorld w;
    w.prepare(BibleTranslation::revisedKoreanClassic);
    ScrivelChurchCalendarBibleAdapter adapter(w.service);
    const auto krv = BibleTranslation::revisedKoreanClassic;

    // The range runs to verse 18, but the preview must hold verse 16 alone, with a reference to
    // that verse and not to the range.
    const auto single = adapter.lookupFirstVerse(range("John", u(u8"요한복음"), 3, 16, 3, 18), krv);
    ASSERT_TRUE(single.availableResult());
    EXPECT_EQ(*single.availableResult(),
              (ChurchCalendarBibleLookupResult{u(u8"요한복음 3:16"), krv, u(u8"개역한글"), u(u8"하나님이 세상을 이처럼 사랑하사"), ChurchCalendarBiblePresentation::preview, {}, true}));

    // Verse 1 is merged with verse 2 into one numbered unit.
    const auto merged = adapter.lookupFirstVerse(range("Matt", u(u8"마태복음"), 5, 1, 5, 3), krv);
    // Verse 5:1 has text in the data, yet the preview is refused because that text belongs to
    // verses 1 and 2 together. The refusal still carries the reference 5:1 and tells the reader
    // that the full range can be read.
    ASSERT_TRUE(merged.unavailableResult());
    EXPECT_EQ(*merged.unavailableResult(),
              (ChurchCalendarBiblePreviewResult::Unavailable{u(u8"마태복음 5:1"), krv, u(u8"개역한글"),
                                                             u(u8"첫 절은 결합된 절이라 나누어 표시하지 않습니다. 전체 범위는 읽을 수 있습니다.")}));

    // A whole chapter previews its verse 1.
    const auto chapter = adapter.lookupFirstVerse(range("Ps", u(u8"시편"), 23, std::nullopt, 23, std::nullopt), krv);
    // Without a start verse the preview falls back to verse 1, and the text expected below is the
    // sentence book() generated for 23:1.
    ASSERT_TRUE(chapter.availableResult());
    EXPECT_EQ(chapter.availableResult()->reference, u(u8"시편 23:1"));
    EXPECT_EQ(chapter.availableResult()->text, u(u8"시편 23장 1절 말씀"));
}

TEST(CalendarBibleAdapter, FullReadingThroughTheProvider) {
    SermonDataWorld w;
    w.prepare(BibleTranslation::revisedKoreanClassic);
    auto adapter = std::make_shared<ScrivelChurchCalendarBibleAdapter>(w.service);
    ScrivelZedazeZevevidoZarBibleProvider provider([adapter] { return adapter; }, [] { return SermonLoadingState::ready(); });
    // Starting at the merged unit brings both outcomes into one result: a full text for 5:1-3 and
    // a preview that is unavailable.
    const Result r = provider.lookupReadingNow(CCBibleRequest(u(u8"개역한글"), {CCReadingRange("Matt", u(u8"마태복음"), 5, 1, 5, 3, false)}));
    ASSERT_EQ(r.kind(), Result::Case::available) << describe(r);
    EXPECT_EQ(r.reading()->full.reference, u(u8"성서일과"));
    EXPECT_EQ(r.reading()->full.presentation, ChurchCalendarBiblePresentation::full);
    // Checks for contained text, so headings and verse numbers can change without breaking this.
    // The merged text and the generated verse 3 together show that the range was rendered to its
    // end.
    EXPECT_TRUE(r.reading()->full.text.contains(u(u8"예수께서 무리를 보시고 산에 올라가 앉으시니")));
    EXPECT_TRUE(r.reading()->full.text.contains(u(u8"마태복음 5장 3절 말씀")));
    EXPECT_TRUE(r.reading()->preview.unavailableResult());
}

// Lookups on worker threads while the main thread keeps changing the loading state: each
// reads a whole state (the copy is replaced under a lock), and every answer is one of the
// states' own. Run under ThreadSanitizer this shows the read is not a data race.
TEST(CalendarBibleLookup, LoadingStateChangesWhileLookupsRun) {
    SermonDataWorld w;
    // Loaded before the threads start, so 개역한글 is ready throughout and its answer does not depend
    // on the changing state.
    w.prepare(BibleTranslation::revisedKoreanClassic);
    auto adapter = std::make_shared<ScrivelChurchCalendarBibleAdapter>(w.service);
    auto mirror = std::make_shared<SermonLoadingStateMirror>(SermonLoadingState::idle());
    // One const provider serves all four workers at once; its second callback takes the current
    // state from the mirror at the time it is called.
    const ScrivelZedazeZevevidoZarBibleProvider provider([adapter] { return adapter; }, [mirror] { return mirror->current(); });
    // 개역한글 gives "available". 새번역 is not loaded here, so its answer follows the state: loading
    // gives the first message, idle and a clean ready the second, and ready with 새번역 among the
    // failures the third. Any other text would mean that a state was read half changed.
    const std::set<std::string> allowed{
        "available",
        "preparing: 새번역 번역 자료를 준비하고 있습니다.",
        "unavailable: 새번역 번역 자료가 준비되지 않았습니다.",
        "unavailable: 새번역 번역 자료를 준비하지 못했습니다.",
    };
    std::atomic_bool stop{false};
    std::mutex seenLock;
    std::set<std::string> seen;
    std::vector<std::thread> workers;
    std::array<std::atomic_int, 4> done{};
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            // Workers 1 and 3 look up the loaded translation, workers 0 and 2 the one whose answer
            // varies.
            const QString translation = t % 2 ? u(u8"개역한글") : u(u8"새번역");
            while (!stop) {
                const std::string r = describe(provider.lookupReadingNow(
                    CCBibleRequest(translation, {CCReadingRange("John", u(u8"요한복음"), 3, 16, 3, 17, false)})));
                // Taken after the lookup, so the lookups themselves can overlap. Holding it during
                // the call would serialize them and the test would lose its point.
                std::lock_guard lock(seenLock);
                seen.insert(r);
                ++done[t];
            }
        });
    const std::vector<SermonLoadingState> states{SermonLoadingState::loading(QUuid::createUuid(), 0.5), SermonLoadingState::idle(),
                                                 SermonLoadingState::ready({u(u8"새번역")}), SermonLoadingState::ready()};
    // The states keep changing until every worker has looked up a few times, however busy the
    // machine is (a fixed number of changes can end before a worker has started).
    const auto everyWorkerRan = [&] {
        // Twenty finished lookups per worker, so all four have run alongside the changes and not
        // just started.
        return std::all_of(done.begin(), done.end(), [](const std::atomic_int& n) { return n >= 20; });
    };
    // Makes at least 4000 changes, cycling through the four states, then goes on until the slowest
    // worker has its twenty. From then on it yields after each change to give waiting workers the
    // processor.
    for (int i = 0; i < 4000 || !everyWorkerRan(); ++i) {
        mirror->set(states[i % states.size()]);
        if (i >= 4000) std::this_thread::yield();
    }
    stop = true;
    // Joining before seen is read is what makes the unlocked loop below correct, since no worker
    // can still insert.
    for (auto& t : workers) t.join();
    for (const std::string& r : seen) EXPECT_TRUE(allowed.count(r)) << r;
    // Certain to have occurred, because two workers ask for the loaded translation. The other
    // messages are not required, since which states a worker meets depends on timing.
    EXPECT_TRUE(seen.count("available"));
}
