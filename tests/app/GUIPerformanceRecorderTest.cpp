/*
 * Drives the recorder through whole measurements (begin, move the clock, finish or abort) and
 * compares the samples that come out, order included, with hand-built ones. World supplies the
 * recorder with callbacks into its own clock, foreground flag and sample list, so a test steers
 * time by changing a number and reads the results from a vector; the file tests build a recorder
 * on a temporary path instead. Durations come from that fake clock while time-out checks run on
 * real timers, so a test of a time-out has to move the clock and also run the event loop. The
 * expected lists hold the session rules: each kind counts its own ordinals, and an abort fills the
 * unfinished preview series up to 35 and refuses later begins.
 */
#include "app/GUIPerformanceRecorder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

using namespace qm;
using Kind = GUIPerformanceKind;
using Phase = GUIPerformancePhase;
using Boundary = GUIPerformanceStartBoundary;
using Outcome = GUIPerformanceOutcome;

namespace {

// Nanoseconds in a millisecond. The clock counts nanoseconds while samples and time-outs are in
// milliseconds, so `clock += 7 * kMs` appears in a sample as 7.
constexpr std::uint64_t kMs = 1000000;

// A recorder over a hand-set clock, a recording sink and a switchable foreground.
struct World {
    // Starts well above zero because the value is unsigned: tests subtract up to 3001 ms for event
    // times and set the clock back by 5 ms, which would wrap around from a start at 0.
    std::uint64_t clock = 10000 * kMs;
    // Counts calls through the recorder's callback, not direct reads of `clock` by a test, so a
    // switched-off recorder can be held to zero.
    int clockReads = 0;
    bool foreground = true;
    int foregroundChecks = 0;
    std::vector<GUIPerformanceSample> samples;
    // Declared last, so it is built after the members its callbacks use and destroyed before them.
    // The callbacks hold `this`, so a World has to stay where it was constructed.
    GUIPerformanceRecorder recorder;

    // The output path is absent here, so samples reach the sink alone. Without the sink as well,
    // the recorder has nowhere to write and is off.
    explicit World(int timeoutMilliseconds = 3000, bool withSink = true)
        : recorder(
              std::nullopt, [this] { ++clockReads; return clock; },
              [this] { ++foregroundChecks; return foreground; }, timeoutMilliseconds,
              withSink ? GUIPerformanceRecorder::Sink([this](const GUIPerformanceSample& s) { samples.push_back(s); })
                       : GUIPerformanceRecorder::Sink()) {}

    // Returns the new id even when the recorder refuses the measurement. Tests that care about a
    // refusal call `recorder.begin` directly and check its result.
    QUuid begin(Kind kind, Boundary boundary = Boundary::handlerEntry, std::optional<std::uint64_t> event = {}) {
        const QUuid id = QUuid::createUuid();
        recorder.begin(kind, id, boundary, event);
        return id;
    }
};

// Lets real time pass with an event loop running, so timers on this thread can fire. The World's
// clock does not move by itself meanwhile.
void recorderPump(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Asks the condition once more after the limit, so a change made by the last pump still counts.
// The wait can overrun the limit by about one pump.
bool recorderPumpUntil(const std::function<bool()>& done, int limitMilliseconds = 2000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMilliseconds) recorderPump(5);
    return done();
}

GUIPerformanceSample sample(Kind kind, Phase phase, int ordinal, Boundary boundary, Outcome outcome, double ms = 0,
                            int timeout = 3000) {
    // Fields are filled by position, with the schema version first. Reordering the struct would
    // silently swap neighbours of the same type, such as an int for an int.
    return GUIPerformanceSample{1, kind, phase, ordinal, boundary, outcome, ms, timeout};
}

// The notRun samples an abort writes for one kind, from `from` to 35.
std::vector<GUIPerformanceSample> notRunFrom(Kind kind, int from, int timeout = 3000) {
    std::vector<GUIPerformanceSample> out;
    // Ordinals 1 to 5 are warm-up and 6 to 35 are measured: from 4 this gives two warm-up and
    // thirty measured samples, and from 36 it gives none. These measurements were not begun, hence
    // the zero duration.
    for (int o = from; o <= 35; ++o)
        out.push_back(sample(kind, o <= 5 ? Phase::warmup : Phase::measured, o, Boundary::userEvent, Outcome::notRun, 0,
                             timeout));
    return out;
}

// Keeps the order of the parts, which matters because the vectors are compared element by element.
std::vector<GUIPerformanceSample> concat(std::initializer_list<std::vector<GUIPerformanceSample>> parts) {
    std::vector<GUIPerformanceSample> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

QList<QByteArray> lines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArray> out = f.readAll().split('\n');
    // The newline that ends the last line leaves one empty piece after the split: "a\nb\n" gives
    // three pieces and two lines. Just that one is dropped, so a stray blank line elsewhere still
    // shows up in the count.
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

// Puts an environment variable back at the end of the scope, also when a failed ASSERT returns
// early from the test.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : m_name(name) {
        // The bytes are copied because a later setenv may invalidate the pointer getenv returned.
        // No value means the variable was unset, which differs from set but empty and is restored
        // with unsetenv.
        if (const char* old = std::getenv(name)) m_old = QByteArray(old);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->constData(), 1);
        else ::unsetenv(m_name);
    }
private:
    // Just the pointer is kept, so the name has to outlive this object; a string literal does.
    const char* m_name;
    std::optional<QByteArray> m_old;
};

}  // namespace

TEST(GUIPerformanceRecorder, RawValuesAreTheCaseNames) {
    const std::vector<std::pair<Kind, const char*>> kinds{{Kind::initialSermonLoad, "initialSermonLoad"},
                                                          {Kind::biblePreview, "biblePreview"},
                                                          {Kind::responsiveReadingPreview, "responsiveReadingPreview"},
                                                          {Kind::hymnPreview, "hymnPreview"},
                                                          {Kind::corwellPreview, "corwellPreview"}};
    // Both directions are checked because the names are what a sample's JSON carries: a renamed
    // case would change the output and stop older lines from decoding.
    for (const auto& [kind, name] : kinds) {
        EXPECT_EQ(rawValue(kind), QLatin1String(name));
        EXPECT_EQ(guiPerformanceKindFromRaw(QLatin1String(name)), kind);
    }
    const std::vector<std::pair<Outcome, const char*>> outcomes{
        {Outcome::rendered, "rendered"}, {Outcome::failed, "failed"}, {Outcome::cancelled, "cancelled"}, {Outcome::superseded, "superseded"}, {Outcome::timeout, "timeout"}, {Outcome::focusLost, "focusLost"}, {Outcome::notRun, "notRun"}};
    for (const auto& [outcome, name] : outcomes) {
        EXPECT_EQ(rawValue(outcome), QLatin1String(name));
        EXPECT_EQ(guiPerformanceOutcomeFromRaw(QLatin1String(name)), outcome);
    }
    EXPECT_EQ(rawValue(Phase::firstLoad), "firstLoad");
    EXPECT_EQ(rawValue(Phase::warmup), "warmup");
    EXPECT_EQ(rawValue(Phase::measured), "measured");
    EXPECT_EQ(rawValue(Phase::extra), "extra");
    EXPECT_EQ(rawValue(Boundary::userEvent), "userEvent");
    EXPECT_EQ(rawValue(Boundary::handlerEntry), "handlerEntry");
    // Decoding is case-sensitive, and an unknown or empty name gives no value instead of a
    // default.
    EXPECT_EQ(guiPerformanceKindFromRaw("BiblePreview"), std::nullopt);
    EXPECT_EQ(guiPerformanceOutcomeFromRaw(""), std::nullopt);
}

TEST(GUIPerformanceRecorder, SampleJsonRoundTripsWithExactlyItsKeys) {
    const auto s = sample(Kind::corwellPreview, Phase::measured, 17, Boundary::userEvent, Outcome::focusLost, 12.345, 3000);
    const QJsonObject o = s.toJson();
    QStringList keys = o.keys();
    keys.sort();
    // Comparing the whole list catches an added key as well as a lost one.
    EXPECT_EQ(keys, QStringList({"durationMilliseconds", "kind", "ordinal", "outcome", "phase", "schemaVersion",
                                 "startBoundary", "timeoutMilliseconds"}));
    EXPECT_EQ(o.value("kind").toString(), "corwellPreview");
    EXPECT_EQ(o.value("outcome").toString(), "focusLost");
    EXPECT_EQ(GUIPerformanceSample::fromJson(o), s);
    // Through the bytes of a line as well.
    const QByteArray line = QJsonDocument(o).toJson(QJsonDocument::Compact);
    // None of the values contains a space, so a space could come only from the formatting. The
    // duration 12.345 must also survive being written as text and read back as an equal double.
    EXPECT_FALSE(line.contains(' '));
    EXPECT_EQ(GUIPerformanceSample::fromJson(QJsonDocument::fromJson(line).object()), s);
}

TEST(GUIPerformanceRecorder, SampleDecodingRefusesMissingKeysAndWrongTypes) {
    const QJsonObject good = sample(Kind::hymnPreview, Phase::warmup, 2, Boundary::handlerEntry, Outcome::rendered, 4).toJson();
    // The unchanged object has to decode first; otherwise the refusals below would prove nothing
    // about the one key each of them changes.
    ASSERT_TRUE(GUIPerformanceSample::fromJson(good));
    for (const QString& key : good.keys()) {
        QJsonObject o = good;
        o.remove(key);
        EXPECT_FALSE(GUIPerformanceSample::fromJson(o)) << qPrintable(key);
    }
    // Each row spoils one key of a good object. Numbers in strings and booleans must not be
    // converted, 1.5 and 3000.5 must not be rounded, and 1e12, though whole, does not fit a 32-bit
    // int. "userevent" differs from the valid name in case alone.
    const std::vector<std::pair<const char*, QJsonValue>> wrong{
        {"schemaVersion", "1"},
        {"kind", 1},
        {"kind", "sermonPreview"},
        {"phase", QJsonValue::Null},
        {"ordinal", 1.5},
        {"ordinal", true},
        {"ordinal", "3"},
        {"ordinal", 1e12},
        {"startBoundary", "userevent"},
        {"outcome", QJsonArray{}},
        {"durationMilliseconds", "4"},
        {"durationMilliseconds", false},
        {"timeoutMilliseconds", 3000.5},
        {"timeoutMilliseconds", QJsonObject{}},
    };
    for (const auto& [key, value] : wrong) {
        QJsonObject o = good;
        o.insert(QLatin1String(key), value);
        EXPECT_FALSE(GUIPerformanceSample::fromJson(o)) << key;
    }
    // Unknown keys are tolerated, unlike missing ones, so a line with an added field can still be
    // read.
    QJsonObject extra = good;
    extra.insert("note", "ignored");
    EXPECT_TRUE(GUIPerformanceSample::fromJson(extra));
}

TEST(GUIPerformanceRecorder, OutputFileFromTheEnvironment) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    QFile existing(root + "/existing.jsonl");
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QDir(root).mkdir("sub");
    // The link's target does not exist, so an existence check that follows links would report the
    // name as free. The "dangling link" row needs the link itself to be noticed.
    ASSERT_EQ(::symlink((root + "/nowhere").toLocal8Bit().constData(), (root + "/dangling").toLocal8Bit().constData()), 0);

    ScopedEnv restore("QUILLMERE_GUI_METRICS_OUTPUT");
    // No `value` means the variable is unset, while a null QString sets it to empty. No `expected`
    // means the setting is refused and the recorder stays off. The accepted row also shows that
    // the path is cleaned: sub/../sub/./metrics.jsonl becomes sub/metrics.jsonl.
    const struct {
        const char* name;
        std::optional<QString> value;
        std::optional<QString> expected;
    } rows[] = {
        {"unset", std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt},
        {"relative", QStringLiteral("metrics.jsonl"), std::nullopt},
        {"missing folder", root + "/absent/metrics.jsonl", std::nullopt},
        {"existing file", root + "/existing.jsonl", std::nullopt},
        {"dangling link", root + "/dangling", std::nullopt},
        {"the folder itself", root + "/sub", std::nullopt},
        {"dot segments", root + "/sub/../sub/./metrics.jsonl", root + "/sub/metrics.jsonl"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.value) ::setenv("QUILLMERE_GUI_METRICS_OUTPUT", row.value->toLocal8Bit().constData(), 1);
        else ::unsetenv("QUILLMERE_GUI_METRICS_OUTPUT");
        const auto url = GUIPerformanceRecorder::configuredOutputURL();
        EXPECT_EQ(url, row.expected);
        // Listed before the recorder exists, so the comparison below covers what constructing and
        // using it does to the folder. The System filter makes the broken link part of the
        // listing.
        const QStringList before = QDir(root).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);

        GUIPerformanceRecorder recorder(
            url, [] { return std::uint64_t(1); }, [] { return true; }, 3000);
        EXPECT_EQ(recorder.isEnabled(), row.expected.has_value());
        const QUuid id = QUuid::createUuid();
        EXPECT_EQ(recorder.begin(Kind::biblePreview, id, Boundary::handlerEntry, std::nullopt), row.expected.has_value());
        recorder.finish(id, Outcome::rendered);
        if (row.expected) {
            // The clock callback stands still at 1, so the one line written carries a duration of
            // 0.
            const auto written = lines(*row.expected);
            ASSERT_EQ(written.size(), 1);
            EXPECT_EQ(GUIPerformanceSample::fromJson(QJsonDocument::fromJson(written[0]).object()),
                      sample(Kind::biblePreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::rendered));
            struct stat st {};
            ASSERT_EQ(::stat(row.expected->toLocal8Bit().constData(), &st), 0);
            // The mask strips the file type bits and leaves the permissions: the owner may read
            // and write, group and others get nothing.
            EXPECT_EQ(st.st_mode & 0777, 0600u);
        } else {
            EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), before);
            // The folder listing holds names alone and would miss a write into the existing file,
            // so its size is checked too.
            EXPECT_EQ(QFileInfo(root + "/existing.jsonl").size(), 0);
        }
    }
}

TEST(GUIPerformanceRecorder, OffRecorderTouchesNothing) {
    World w(3000, false);
    EXPECT_FALSE(w.recorder.isEnabled());
    const QUuid id = QUuid::createUuid();
    EXPECT_FALSE(w.recorder.begin(Kind::biblePreview, id, Boundary::userEvent, w.clock));
    w.recorder.finish(id, Outcome::rendered);
    w.recorder.abortSession(std::nullopt, Outcome::focusLost);
    w.recorder.abortSession(id, Outcome::timeout);
    // Zero calls mean that a recorder without output returns before it asks for the time or the
    // foreground, even in abortSession.
    EXPECT_EQ(w.clockReads, 0);
    EXPECT_EQ(w.foregroundChecks, 0);
    EXPECT_TRUE(w.samples.empty());
}

TEST(GUIPerformanceRecorder, PhasesFollowEachKindsOwnCount) {
    World w;
    for (int i = 1; i <= 36; ++i) {
        // Two initial loads are mixed in to show that kinds do not share a counter: they get
        // ordinals 1 and 2 while the bible previews run on from 1 to 36. Both keep the phase
        // firstLoad, the second included.
        if (i == 3 || i == 20) w.recorder.finish(w.begin(Kind::initialSermonLoad), Outcome::rendered);
        w.recorder.finish(w.begin(Kind::biblePreview), Outcome::rendered);
    }
    std::vector<GUIPerformanceSample> expected;
    for (int i = 1; i <= 36; ++i) {
        if (i == 3 || i == 20)
            expected.push_back(sample(Kind::initialSermonLoad, Phase::firstLoad, i == 3 ? 1 : 2, Boundary::handlerEntry,
                                      Outcome::rendered));
        // The edges are inclusive: 5 is still warm-up, 6 is the first measured one, 35 the last,
        // and 36 is extra.
        const Phase phase = i <= 5 ? Phase::warmup : i <= 35 ? Phase::measured
                                                             : Phase::extra;
        expected.push_back(sample(Kind::biblePreview, phase, i, Boundary::handlerEntry, Outcome::rendered));
    }
    EXPECT_EQ(w.samples, expected);
}

TEST(GUIPerformanceRecorder, DurationIsMeasuredInFractionalMillisecondsAndNeverNegative) {
    World w(0);  // raised to 1 ms
    const QUuid a = w.begin(Kind::hymnPreview);
    // This is 1.5 ms, above the 1 ms time-out, yet the outcome given to finish is kept. The event
    // loop does not run in this test, so no timer gets to step in.
    w.clock += 1500000;
    w.recorder.finish(a, Outcome::failed);
    const QUuid b = w.begin(Kind::hymnPreview);
    // The clock now lies before the start. A plain unsigned difference would wrap to a huge
    // duration; the sample must say 0.
    w.clock -= 5 * kMs;
    w.recorder.finish(b, Outcome::cancelled);
    EXPECT_EQ(w.samples, (std::vector{
                             sample(Kind::hymnPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::failed, 1.5, 1),
                             sample(Kind::hymnPreview, Phase::warmup, 2, Boundary::handlerEntry, Outcome::cancelled, 0, 1),
                         }));
}

TEST(GUIPerformanceRecorder, NewerMeasurementOfAKindSupersedesTheRunningOne) {
    World w;
    const QUuid first = w.begin(Kind::hymnPreview);
    const QUuid bible = w.begin(Kind::biblePreview);
    w.clock += 7 * kMs;
    // Beginning the second hymn ends the first at once, with its 7 ms so far. The superseded one
    // has used up ordinal 1, so the new one is number 2; the bible preview runs on undisturbed and
    // ends at 7 + 2 = 9 ms.
    const QUuid second = w.begin(Kind::hymnPreview);
    ASSERT_EQ(w.samples.size(), 1u);
    EXPECT_EQ(w.samples[0], sample(Kind::hymnPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::superseded, 7));
    // The superseded id is no longer running, so a late finish for it must not add a second
    // sample.
    w.recorder.finish(first, Outcome::rendered);
    EXPECT_EQ(w.samples.size(), 1u);
    w.clock += 2 * kMs;
    w.recorder.finish(second, Outcome::rendered);
    w.recorder.finish(bible, Outcome::rendered);
    EXPECT_EQ(w.samples, (std::vector{
                             sample(Kind::hymnPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::superseded, 7),
                             sample(Kind::hymnPreview, Phase::warmup, 2, Boundary::handlerEntry, Outcome::rendered, 2),
                             sample(Kind::biblePreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::rendered, 9),
                         }));
}

TEST(GUIPerformanceRecorder, UserEventTimeCountsOnlyWithinTheTimeout) {
    const struct {
        const char* name;
        Boundary requested;
        // Signed, because a row may place the event before or after the clock.
        std::optional<std::int64_t> eventOffsetNs;  // event time minus the clock at begin
        Boundary recorded;
        double milliseconds;  // at finish, 10 ms after begin
    } rows[] = {
        {"exactly the time-out before", Boundary::userEvent, -3000 * std::int64_t(kMs), Boundary::userEvent, 3010},
        {"one ms beyond the time-out", Boundary::userEvent, -3001 * std::int64_t(kMs), Boundary::handlerEntry, 10},
        {"just now", Boundary::userEvent, 0, Boundary::userEvent, 10},
        {"half a second before", Boundary::userEvent, -500 * std::int64_t(kMs), Boundary::userEvent, 510},
        {"later than the clock", Boundary::userEvent, 1, Boundary::handlerEntry, 10},
        {"no event time", Boundary::userEvent, std::nullopt, Boundary::handlerEntry, 10},
        {"handler entry asked", Boundary::handlerEntry, -500 * std::int64_t(kMs), Boundary::handlerEntry, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        World w;
        std::optional<std::uint64_t> event;
        // With the clock at 10000 ms, an offset of -3000 ms puts the event at 7000; finishing at
        // 10010 then gives 3010 ms. At -3001 ms the event is too old, so the start falls back to
        // the clock at begin and gives 10 ms. An event 1 ns in the future falls back the same way.
        if (row.eventOffsetNs) event = std::uint64_t(std::int64_t(w.clock) + *row.eventOffsetNs);
        const QUuid id = w.begin(Kind::responsiveReadingPreview, row.requested, event);
        w.clock += 10 * kMs;
        w.recorder.finish(id, Outcome::rendered);
        EXPECT_EQ(w.samples, std::vector{sample(Kind::responsiveReadingPreview, Phase::warmup, 1, row.recorded,
                                                Outcome::rendered, row.milliseconds)});
    }
}

TEST(GUIPerformanceRecorder, ScheduledTimeoutAbortsTheSession) {
    World w(20);
    // Finished measurements move the ordinals on, so the aborted bible preview below is number 2
    // and the hymn number 3. Their samples are cleared to leave the abort's own output.
    w.recorder.finish(w.begin(Kind::biblePreview), Outcome::rendered);
    w.recorder.finish(w.begin(Kind::hymnPreview), Outcome::rendered);
    w.recorder.finish(w.begin(Kind::hymnPreview), Outcome::rendered);
    w.samples.clear();

    const QUuid late = w.begin(Kind::biblePreview);
    w.begin(Kind::hymnPreview);
    w.begin(Kind::initialSermonLoad);
    // The 20 ms check is timed by a real timer, but durations come from this clock, so it is moved
    // by hand to make the aborted samples read exactly 25 ms.
    w.clock += 25 * kMs;
    ASSERT_TRUE(recorderPumpUntil([&] { return !w.samples.empty(); }));
    // The bible check fires first; the later checks then find the session over.
    recorderPump(60);
    // The abort writes the three running measurements first. They are sorted by kind so that the
    // test does not depend on the order among them.
    std::vector<GUIPerformanceSample> running(w.samples.begin(), w.samples.begin() + 3);
    std::sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.kind < b.kind; });
    // Just the measurement whose check fired is a timeout; the others stop as notRun but keep
    // their ordinal, start boundary and elapsed 25 ms, unlike the filler samples that follow.
    EXPECT_EQ(running, (std::vector{
                           sample(Kind::initialSermonLoad, Phase::firstLoad, 1, Boundary::handlerEntry, Outcome::notRun, 25, 20),
                           sample(Kind::biblePreview, Phase::warmup, 2, Boundary::handlerEntry, Outcome::timeout, 25, 20),
                           sample(Kind::hymnPreview, Phase::warmup, 3, Boundary::handlerEntry, Outcome::notRun, 25, 20),
                       }));
    // The filler starts after the aborted ordinals, at 3 and 4. The initial load has no series of
    // 35 to complete and gets none.
    EXPECT_EQ(std::vector(w.samples.begin() + 3, w.samples.end()),
              concat({notRunFrom(Kind::biblePreview, 3, 20), notRunFrom(Kind::hymnPreview, 4, 20)}));

    const auto count = w.samples.size();
    // The abort ends the session for good: a new begin is refused, and a late finish or a second
    // abort adds no samples.
    EXPECT_FALSE(w.recorder.begin(Kind::biblePreview, QUuid::createUuid(), Boundary::handlerEntry, std::nullopt));
    w.recorder.finish(late, Outcome::rendered);
    w.recorder.abortSession(std::nullopt, Outcome::focusLost);
    EXPECT_EQ(w.samples.size(), count);
}

TEST(GUIPerformanceRecorder, TimelyFinishMakesTheLaterCheckHarmless) {
    World w(20);
    const QUuid id = w.begin(Kind::corwellPreview);
    w.clock += 3 * kMs;
    w.recorder.finish(id, Outcome::rendered);
    // Waits well past the 20 ms limit, so a check left over from begin has had its chance to fire
    // on the finished id.
    recorderPump(80);
    EXPECT_EQ(w.samples, std::vector{sample(Kind::corwellPreview, Phase::warmup, 1, Boundary::handlerEntry,
                                            Outcome::rendered, 3, 20)});
    // An accepted begin shows that the old check did not end the session, which the sample list
    // alone might not reveal.
    EXPECT_TRUE(w.recorder.begin(Kind::corwellPreview, QUuid::createUuid(), Boundary::handlerEntry, std::nullopt));
}

TEST(GUIPerformanceRecorder, AbortWithoutTriggerGivesEveryRunningMeasurementTheOutcome) {
    World w;
    w.begin(Kind::hymnPreview);
    w.begin(Kind::responsiveReadingPreview);
    w.clock += 4 * kMs;
    w.recorder.abortSession(std::nullopt, Outcome::focusLost);
    // Two running measurements plus ordinals 2 to 35 for both kinds: 2 + 34 + 34 = 70. Kinds that
    // were not begun in this session get no filler.
    ASSERT_EQ(w.samples.size(), 2u + 34 + 34);
    std::vector<GUIPerformanceSample> running(w.samples.begin(), w.samples.begin() + 2);
    std::sort(running.begin(), running.end(), [](const auto& a, const auto& b) { return a.kind < b.kind; });
    EXPECT_EQ(running, (std::vector{
                           sample(Kind::responsiveReadingPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::focusLost, 4),
                           sample(Kind::hymnPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::focusLost, 4),
                       }));
    // The filler follows the order of the kinds, not the order of the begins: the hymn began first
    // but comes second here.
    EXPECT_EQ(std::vector(w.samples.begin() + 2, w.samples.end()),
              concat({notRunFrom(Kind::responsiveReadingPreview, 2), notRunFrom(Kind::hymnPreview, 2)}));
}

TEST(GUIPerformanceRecorder, TriggerThatIsNotRunningLeavesTheSessionAlone) {
    World w;
    const QUuid done = w.begin(Kind::biblePreview);
    w.recorder.finish(done, Outcome::rendered);
    const QUuid running = w.begin(Kind::biblePreview);
    // A trigger has to name a running measurement. Neither a finished id nor an unknown one may
    // end the session, so a stale report cannot stop the measurement that came after it.
    w.recorder.abortSession(done, Outcome::focusLost);
    w.recorder.abortSession(QUuid::createUuid(), Outcome::timeout);
    EXPECT_EQ(w.samples.size(), 1u);
    w.recorder.finish(running, Outcome::rendered);
    EXPECT_EQ(w.samples.size(), 2u);
    EXPECT_TRUE(w.recorder.begin(Kind::biblePreview, QUuid::createUuid(), Boundary::handlerEntry, std::nullopt));
}

TEST(GUIPerformanceRecorder, FullSeriesAndTheInitialLoadGetNoNotRunSamples) {
    World w;
    // The counts sit around the goal of 35: the bible series is exactly full, the hymn series is
    // past it, and the third lacks one. The abort therefore owes a single sample, ordinal 35.
    for (int i = 0; i < 35; ++i) w.recorder.finish(w.begin(Kind::biblePreview), Outcome::rendered);
    for (int i = 0; i < 40; ++i) w.recorder.finish(w.begin(Kind::hymnPreview), Outcome::rendered);
    for (int i = 0; i < 34; ++i) w.recorder.finish(w.begin(Kind::corwellPreview), Outcome::rendered);
    w.recorder.finish(w.begin(Kind::initialSermonLoad), Outcome::rendered);
    w.samples.clear();
    w.recorder.abortSession(std::nullopt, Outcome::focusLost);
    EXPECT_EQ(w.samples, notRunFrom(Kind::corwellPreview, 35));
}

TEST(GUIPerformanceRecorder, FailedForegroundAtBeginAbortsWithFocusLost) {
    World w;
    w.foreground = false;
    // The foreground is checked within begin, so the refused measurement still takes ordinal 1
    // with focusLost and a zero duration, and 2 to 35 follow as notRun.
    EXPECT_FALSE(w.recorder.begin(Kind::biblePreview, QUuid::createUuid(), Boundary::handlerEntry, std::nullopt));
    EXPECT_EQ(w.samples, concat({{sample(Kind::biblePreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::focusLost)},
                                 notRunFrom(Kind::biblePreview, 2)}));
    // Regaining the foreground does not reopen an aborted session.
    w.foreground = true;
    EXPECT_FALSE(w.recorder.begin(Kind::biblePreview, QUuid::createUuid(), Boundary::handlerEntry, std::nullopt));
}

TEST(GUIPerformanceRecorder, AppendsLinesAndRecreatesADeletedFile) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/metrics.jsonl";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A line that was there before shows whether the recorder appends or truncates.
        f.write("earlier\n");
    }
    std::uint64_t clock = 0;
    // The path goes straight to the constructor, which accepts an existing file; the refusal of
    // existing files belongs to configuredOutputURL.
    GUIPerformanceRecorder recorder(
        path, [&clock] { return clock; }, [] { return true; }, 3000);
    const auto run = [&](Kind kind) {
        const QUuid id = QUuid::createUuid();
        recorder.begin(kind, id, Boundary::handlerEntry, std::nullopt);
        clock += 2 * kMs;
        recorder.finish(id, Outcome::rendered);
    };
    run(Kind::biblePreview);
    run(Kind::hymnPreview);
    auto written = lines(path);
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written[0], "earlier");
    EXPECT_EQ(GUIPerformanceSample::fromJson(QJsonDocument::fromJson(written[2]).object()),
              sample(Kind::hymnPreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::rendered, 2));

    // Deleting the file mid-run must not stop the recording. The next sample creates it again and
    // has ordinal 2, because the counts live in the recorder and not in the file.
    ASSERT_TRUE(QFile::remove(path));
    run(Kind::biblePreview);
    written = lines(path);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(GUIPerformanceSample::fromJson(QJsonDocument::fromJson(written[0]).object()),
              sample(Kind::biblePreview, Phase::warmup, 2, Boundary::handlerEntry, Outcome::rendered, 2));

    // An unwritable place drops the sample without a word.
    GUIPerformanceRecorder::append(sample(Kind::biblePreview, Phase::warmup, 1, Boundary::handlerEntry, Outcome::rendered),
                                   dir.path() + "/absent/metrics.jsonl");
    // The missing folder must not be created on the way either.
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/absent"));
}

// The file named at start-up is replaced by a link during the run (to a file of the user's
// or of someone else): the next sample is dropped, never written through the link.
TEST(GUIPerformanceRecorder, ALinkPutInPlaceOfTheFileIsNotWrittenThrough) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/metrics.jsonl";
    const QString target = dir.path() + "/notes.txt";
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's own notes\n");
    }
    GUIPerformanceRecorder recorder(
        path, [] { return std::uint64_t(0); }, [] { return true; }, 3000);
    const auto run = [&] {
        const QUuid id = QUuid::createUuid();
        recorder.begin(Kind::biblePreview, id, Boundary::handlerEntry, std::nullopt);
        recorder.finish(id, Outcome::rendered);
    };
    // A first sample written to a regular file proves that the path works, so the missing second
    // one can be put down to the link.
    run();
    ASSERT_EQ(lines(path).size(), 1);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::link(target, path));
    run();
    // The target is writable and in the same folder, so a write through the link would show up
    // here as a second line.
    EXPECT_EQ(lines(target), QList<QByteArray>{"the user's own notes"});
}

namespace {
// Reads the user-event clock while a mouse event is being handled.
class EventReader : public QObject {
public:
    // The outer optional tells whether a watched event arrived, the inner one what the clock
    // answered. An inner nullopt is therefore a real reading: no input event was being handled.
    std::optional<std::optional<std::uint64_t>> seen;
    bool event(QEvent* e) override {
        // Read inside the handler because the time is expected there and not later. The User event
        // serves as the counterexample that is not input.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::User)
            seen = GUIPerformanceRecorder::currentUserEventUptimeNanoseconds();
        return QObject::event(e);
    }
};
}  // namespace

TEST(GUIPerformanceRecorder, UserEventTimeIsPresentOnlyWhileAnInputEventIsHandled) {
    GUIPerformanceRecorder::installUserEventClock();
    // Installing twice must do no harm to the readings below.
    GUIPerformanceRecorder::installUserEventClock();
    QCoreApplication::processEvents();
    EXPECT_EQ(GUIPerformanceRecorder::currentUserEventUptimeNanoseconds(), std::nullopt);

    EventReader reader;
    QEvent user(QEvent::User);
    QApplication::sendEvent(&reader, &user);
    ASSERT_TRUE(reader.seen);
    EXPECT_EQ(*reader.seen, std::nullopt);

    const std::uint64_t before = GUIPerformanceRecorder::uptimeNanoseconds();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&reader, &press);
    const std::uint64_t after = GUIPerformanceRecorder::uptimeNanoseconds();
    // `seen` still holds the reading from the User event, so the outer check alone would pass even
    // if the press had not arrived; the inner value is the proof.
    ASSERT_TRUE(reader.seen && *reader.seen);
    // The reading must lie between two readings of uptimeNanoseconds taken around the delivery,
    // which shows that both use the same time base and unit.
    EXPECT_GE(**reader.seen, before);
    EXPECT_LE(**reader.seen, after);

    // The time is required to be gone once the event loop has run, not at the moment sendEvent
    // returns.
    QCoreApplication::processEvents();
    EXPECT_EQ(GUIPerformanceRecorder::currentUserEventUptimeNanoseconds(), std::nullopt);
}
