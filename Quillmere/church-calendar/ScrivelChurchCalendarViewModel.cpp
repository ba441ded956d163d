/*
 * Computes the calendar snapshot for a moment and, in lectionary mode, fetches the Bible text of
 * the reading chosen for it. refresh clears the old reading and announces that, picks the ranges
 * with effectiveReadingSelection and starts runReading, which waits for the provider and passes a
 * result that is still current to applyReading. The generation number, the cancellation token and
 * the preferences at the time of the answer decide whether it is current.
 */
#include "church-calendar/ScrivelChurchCalendarViewModel.h"

#include "church-calendar-engine/CCLectionarySelector.h"
#include "church-calendar-engine/CCReferenceParser.h"
#include <QDate>
#include <QPointer>

namespace qm {

// An empty clock function is replaced by the current UTC time, so now() can call m_now without a
// check.
ScrivelChurchCalendarViewModel::ScrivelChurchCalendarViewModel(CCCalendarEngine engine,
                                                               std::shared_ptr<CCBibleTextProvider> bibleProvider,
                                                               ChurchCalendarPreferencesStore preferencesStore,
                                                               std::function<QDateTime()> now, QObject* parent)
    : QObject(parent),
      m_engine(std::move(engine)),
      m_bibleProvider(std::move(bibleProvider)),
      m_preferencesStore(std::move(preferencesStore)),
      m_now(now ? std::move(now) : std::function<QDateTime()>([] { return QDateTime::currentDateTimeUtc(); })),
      m_preferences(m_preferencesStore.load()) {}

ScrivelChurchCalendarViewModel::~ScrivelChurchCalendarViewModel() {
    if (m_readingTask) m_readingTask->cancel();
}

// Neither saves the preferences nor redoes the snapshot or the reading; that takes a call to
// refresh. A lookup under way is judged by the new values when it answers.
void ScrivelChurchCalendarViewModel::setPreferences(const ChurchCalendarPreferences& preferences) {
    m_preferences = preferences;
    emit preferencesChanged();
}

void ScrivelChurchCalendarViewModel::setSnapshot(const std::optional<CCSnapshot>& snapshot) {
    m_snapshot = snapshot;
    emit snapshotChanged();
}

void ScrivelChurchCalendarViewModel::setReadingResult(const std::optional<CCBibleLookupResult>& result) {
    m_readingResult = result;
    emit readingChanged();
}

void ScrivelChurchCalendarViewModel::setDetailedReadingResult(const std::optional<ReadingLookupResult>& result) {
    m_detailedReadingResult = result;
    emit readingChanged();
}

void ScrivelChurchCalendarViewModel::refresh(const QDateTime& at, BibleTranslation translation) {
    // The counter wraps rather than overflows.
    m_readingGeneration = int64_t(uint64_t(m_readingGeneration) + 1);
    const int64_t generation = m_readingGeneration;
    if (m_readingTask) {
        m_readingTask->cancel();
        m_readingTask.reset();
    }
    m_snapshot = m_engine.snapshot(at, m_preferences.ccSettings());
    // Emptied and announced before the early return below, so that a refresh without a lookup
    // leaves no text from the previous moment on show.
    m_readingText.clear();
    m_readingStatus.clear();
    m_readingResult.reset();
    m_detailedReadingResult.reset();
    emit snapshotChanged();
    emit readingChanged();

    const EffectiveReadingSelection selection = effectiveReadingSelection(*m_snapshot);
    if (m_preferences.bibleMode != ChurchCalendarBibleMode::lectionary || !m_preferences.isEnabled ||
        selection.status != CCReadingSelectionStatus::selected || !m_bibleProvider)
        return;
    m_readingTask = std::make_shared<CancellationToken>();
    // Not awaited: the task holds the view model weakly and applies its result only while it
    // is still the current one.
    runReading(QPointer(this), m_bibleProvider, rawValue(translation), selection.ranges, generation, m_readingTask);
}

// Static, with its arguments taken by value, because the coroutine can outlive both the view model
// and the refresh call that started it. The shared pointer keeps the provider alive until the
// answer comes.
Task<void> ScrivelChurchCalendarViewModel::runReading(QPointer<ScrivelChurchCalendarViewModel> self,
                                                      std::shared_ptr<CCBibleTextProvider> provider, QString translationID,
                                                      QList<CCReadingRange> ranges, int64_t generation,
                                                      std::shared_ptr<CancellationToken> token) {
    CCBibleRequest request(translationID, ranges);
    std::optional<ReadingLookupResult> result;
    // The program's own provider returns a first verse next to the full text; an answer from
    // another one is rebuilt into the same type, so the rest of the path handles one kind of
    // result.
    if (auto* own = dynamic_cast<ScrivelZedazeZevevidoZarBibleProvider*>(provider.get())) {
        result = co_await own->lookupReading(request);
    } else {
        const CCBibleLookupResult answer = co_await provider->lookup(request);
        result = compatibilityResult(answer, request);
    }
    // The null check comes first since the remaining tests read members through self. The
    // preferences are looked at again because setPreferences can change them during the wait
    // without a new generation.
    if (!self || token->isCancelled() || self->m_readingGeneration != generation || !self->m_preferences.isEnabled ||
        self->m_preferences.bibleMode != ChurchCalendarBibleMode::lectionary)
        co_return;  // stale: dropped without a trace
    self->applyReading(*result);
    // A slot of readingChanged may have called refresh and stored a new token by now; comparing
    // tokens keeps that newer task from being forgotten.
    if (self->m_readingTask == token) self->m_readingTask.reset();
}

// Keeps the two result forms in step: the detailed one as it came and the engine's one derived
// from it. On success the status carries the translation name, otherwise the reason there is no
// text.
void ScrivelChurchCalendarViewModel::applyReading(const ReadingLookupResult& result) {
    m_detailedReadingResult = result;
    if (result.kind() == ReadingLookupResult::Case::available) {
        const ChurchCalendarBibleLookupResult& full = result.reading()->full;
        m_readingResult = CCBibleLookupResult::available(full.text, full.translationName);
        m_readingText = full.text;
        m_readingStatus = full.translationName;
    } else {
        m_readingResult = ScrivelZedazeZevevidoZarBibleProvider::engineResult(result);
        m_readingText.clear();
        m_readingStatus = result.message();
    }
    emit readingChanged();
}

// Walks the year day by day and leaves out Sundays for which the engine has no record. Year 0,
// which QDate doesn't have, gives an empty list.
QList<ScrivelChurchCalendarViewModel::SundaySummary> ScrivelChurchCalendarViewModel::sundaySummaries(int year) const {
    QList<SundaySummary> out;
    const QDate first(year, 1, 1);
    if (!first.isValid()) return out;
    for (QDate day = first; day.isValid() && day.year() == year; day = day.addDays(1)) {
        if (day.dayOfWeek() != Qt::Sunday) continue;
        const CCLocalDate date(day.year(), day.month(), day.day());
        if (const auto record = m_engine.record(date)) out.push_back({date, record->baseSeason, record->color});
    }
    return out;
}

namespace {

QString notationOf(const CCSelectedReading& reading) {
    if (reading.selectedAlternativeNotation) return *reading.selectedAlternativeNotation;
    if (reading.originalNotation) return *reading.originalNotation;
    return {};
}

QString labelOf(CCReadingKind kind) {
    switch (kind) {
    case CCReadingKind::first: return QStringLiteral("구약·사도행전");
    case CCReadingKind::psalm: return QStringLiteral("시편");
    case CCReadingKind::epistle: return QStringLiteral("서신서");
    case CCReadingKind::gospel: return QStringLiteral("복음서");
    }
    return {};
}

}  // namespace

// With a single reading kind chosen, the snapshot's own reading is passed on with its status. With
// all, the four kinds are selected again from the Sunday's record and joined into one list of
// ranges and one labelled line each.
ScrivelChurchCalendarViewModel::EffectiveReadingSelection
ScrivelChurchCalendarViewModel::effectiveReadingSelection(const CCSnapshot& snapshot) const {
    if (m_preferences.readingKind != ChurchCalendarReadingKind::all) {
        const CCSelectedReading& r = snapshot.reading;
        EffectiveReadingSelection own{r.status, r.ranges, std::nullopt};
        if (r.selectedAlternativeNotation || r.originalNotation) own.notation = notationOf(r);
        return own;
    }
    if (snapshot.reading.status == CCReadingSelectionStatus::existingMode) return {CCReadingSelectionStatus::existingMode, {}, {}};
    if (snapshot.dataStatus != CCDataStatus::available) return {CCReadingSelectionStatus::yearPreparing, {}, {}};
    const auto record = m_engine.record(snapshot.sunday);
    if (!record) return {CCReadingSelectionStatus::yearPreparing, {}, {}};
    QList<CCReadingRange> ranges;
    QStringList lines;
    for (CCReadingKind kind : allCases<CCReadingKind>()) {
        const CCSelectedReading reading = CCLectionarySelector::select(record->bundles, kind);
        // One missing kind rejects the others too, so a selected status under all means that each
        // kind contributed at least one range.
        if (reading.status != CCReadingSelectionStatus::selected || reading.ranges.isEmpty())
            return {CCReadingSelectionStatus::kindMissing, {}, {}};
        ranges << reading.ranges;
        lines << labelOf(kind) + QStringLiteral(": ") + notationOf(reading);
    }
    return {CCReadingSelectionStatus::selected, ranges, lines.join(QLatin1Char('\n'))};
}

// Names the kind of reading a reference belongs to by finding the Sunday's range that contains its
// starting verse. When the reference can't be parsed, no snapshot is set or no range fits, the
// label follows the preferred reading kind.
QString ScrivelChurchCalendarViewModel::previewReadingDisplayName(const QString& reference) const {
    std::optional<CCReadingRange> start;
    try {
        const QList<CCReadingAlternative> alternatives = CCReferenceParser::parse(reference);
        if (!alternatives.isEmpty() && !alternatives.first().ranges.isEmpty()) start = alternatives.first().ranges.first();
    } catch (...) {
    }
    if (start && m_snapshot) {
        if (const auto record = m_engine.record(m_snapshot->sunday)) {
            const int64_t c = start->startChapter, v = start->startVerse.value_or(1);
            for (CCReadingKind kind : allCases<CCReadingKind>()) {
                const CCSelectedReading reading = CCLectionarySelector::select(record->bundles, kind);
                for (const CCReadingRange& range : reading.ranges) {
                    if (range.bookID != start->bookID) continue;
                    const int64_t rc = range.startChapter, rv = range.startVerse.value_or(1);
                    // Chapter and verse compare as a pair. For a range 3:5 to 4:2, the reference
                    // 3:4 stops here, while 4:1 goes on, since its chapter is already past the
                    // first.
                    if (c < rc || (c == rc && v < rv)) continue;
                    // A range without an end verse runs through the whole of its end chapter. In
                    // 3:5 to 4:2, verse 4:1 passes by the last test because 2 >= 1, and 4:3 fails
                    // all three.
                    const bool endsAfter = (!range.endVerse && range.endChapter >= c) || range.endChapter > c ||
                                           (range.endChapter == c && range.endVerse && *range.endVerse >= v);
                    if (!endsAfter) continue;
                    switch (kind) {
                    case CCReadingKind::first:
                        return start->bookID == QLatin1String("Acts") ? QStringLiteral("사도행전") : QStringLiteral("구약");
                    case CCReadingKind::psalm: return QStringLiteral("시편");
                    case CCReadingKind::epistle: return QStringLiteral("서신서");
                    case CCReadingKind::gospel: return QStringLiteral("복음서");
                    }
                }
            }
        }
    }
    switch (m_preferences.readingKind) {
    case ChurchCalendarReadingKind::all: return QStringLiteral("성구");
    case ChurchCalendarReadingKind::oldTestamentOrActs: return QStringLiteral("구약·사도행전");
    case ChurchCalendarReadingKind::psalm: return QStringLiteral("시편");
    case ChurchCalendarReadingKind::epistle: return QStringLiteral("서신서");
    case ChurchCalendarReadingKind::gospel: return QStringLiteral("복음서");
    }
    return QStringLiteral("성구");
}

// Widens a plain engine answer to the detailed type. Such an answer has the full text but no
// separate first verse, so the preview is marked unavailable. An unknown translation id or a
// request without ranges makes even an available answer unavailable.
ScrivelChurchCalendarViewModel::ReadingLookupResult
ScrivelChurchCalendarViewModel::compatibilityResult(const CCBibleLookupResult& result, const CCBibleRequest& request) {
    switch (result.kind()) {
    case CCBibleLookupResult::Case::preparing: return ReadingLookupResult::preparing(result.message());
    case CCBibleLookupResult::Case::unavailable: return ReadingLookupResult::unavailable(result.message());
    case CCBibleLookupResult::Case::failed: return ReadingLookupResult::failed(result.message());
    case CCBibleLookupResult::Case::available: break;
    }
    const auto translation = qm::fromRawValue<BibleTranslation>(request.translationID);
    if (!translation || request.ranges.isEmpty())
        return ReadingLookupResult::unavailable(QStringLiteral("선택 범위의 첫 절을 확인할 수 없습니다."));
    const CCReadingRange& first = request.ranges.first();
    const QString reference = first.bookName + QLatin1Char(' ') + QString::number(first.startChapter) + QLatin1Char(':') +
                              QString::number(first.startVerse.value_or(1));
    const ChurchCalendarBibleLookupResult full{QStringLiteral("성서일과"), *translation, result.translationName(), result.text(), ChurchCalendarBiblePresentation::full, {}, true};
    return ReadingLookupResult::available(ChurchCalendarBibleReadingResult{
        ChurchCalendarBiblePreviewResult::unavailable(
            reference, *translation, result.translationName(),
            QStringLiteral("정확한 한 절 미리보기를 확인할 수 없습니다. 전체 범위는 읽을 수 있습니다.")),
        full});
}

}  // namespace qm
