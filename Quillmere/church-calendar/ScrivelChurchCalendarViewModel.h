/*
 * Ties the calendar engine, the stored preferences and a Bible text provider together for the
 * interface. refresh is the main way in: it replaces the snapshot, clears the reading and, when
 * one is to be shown, starts a lookup that fills the reading members later. The setters replace a
 * single member and emit its signal without any lookup. The query methods are const and leave the
 * state alone.
 */
#pragma once
// The header's calendar state: the snapshot of a moment under the user's preferences, the
// lectionary reading it shows and that reading's Bible text, fetched in a task on the main
// thread. Every refresh makes the results of earlier ones stale (a generation number plus
// cancellation). Lives on the main thread.
#include "church-calendar/ChurchCalendarPreferencesStore.h"
#include "church-calendar/ScrivelZedazeZevevidoZarBibleProvider.h"
#include "church-calendar-engine/CCCalendarEngine.h"
#include "foundation/Async.h"
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace qm {

class ScrivelChurchCalendarViewModel : public QObject {
    Q_OBJECT
public:
    using ReadingLookupResult = ScrivelZedazeZevevidoZarBibleProvider::ReadingLookupResult;

    struct SundaySummary {
        CCLocalDate date;
        QString season;
        CCLiturgicalColor color = CCLiturgicalColor::notProvided;
        QString id() const { return date.description(); }
        bool operator==(const SundaySummary&) const = default;
    };

    // The reading the header shows for a snapshot, with `all` resolved to the four readings.
    struct EffectiveReadingSelection {
        CCReadingSelectionStatus status = CCReadingSelectionStatus::kindMissing;
        QList<CCReadingRange> ranges;
        // Has no value for a failed selection under all, or for a single kind whose reading has
        // neither notation; that is distinct from an empty string.
        std::optional<QString> notation;
        bool operator==(const EffectiveReadingSelection&) const = default;
    };

    ScrivelChurchCalendarViewModel(CCCalendarEngine engine, std::shared_ptr<CCBibleTextProvider> bibleProvider,
                                   ChurchCalendarPreferencesStore preferencesStore,
                                   std::function<QDateTime()> now = {}, QObject* parent = nullptr);
    ~ScrivelChurchCalendarViewModel() override;

    // Published state.
    const std::optional<CCSnapshot>& snapshot() const { return m_snapshot; }
    const QString& readingText() const { return m_readingText; }
    const QString& readingStatus() const { return m_readingStatus; }
    const std::optional<CCBibleLookupResult>& readingResult() const { return m_readingResult; }
    const std::optional<ReadingLookupResult>& detailedReadingResult() const { return m_detailedReadingResult; }
    const ChurchCalendarPreferences& preferences() const { return m_preferences; }
    void setPreferences(const ChurchCalendarPreferences& preferences);
    void setSnapshot(const std::optional<CCSnapshot>& snapshot);
    // The two result setters leave readingText and readingStatus as they are; applyReading sets
    // all four together.
    void setReadingResult(const std::optional<CCBibleLookupResult>& result);
    void setDetailedReadingResult(const std::optional<ReadingLookupResult>& result);

    const CCCalendarEngine& engine() const { return m_engine; }
    const ChurchCalendarPreferencesStore& preferencesStore() const { return m_preferencesStore; }
    // refresh doesn't use this clock; its caller passes the moment in.
    QDateTime now() const { return m_now(); }
    int64_t readingGeneration() const { return m_readingGeneration; }
    bool isReadingTaskRunning() const { return bool(m_readingTask); }

    // Bible text is looked up only in lectionary mode with the calendar enabled, a provider
    // present and a selected reading; otherwise just the snapshot is renewed and the reading stays
    // blank.
    void refresh(const QDateTime& at, BibleTranslation translation);
    QList<SundaySummary> sundaySummaries(int year) const;
    EffectiveReadingSelection effectiveReadingSelection(const CCSnapshot& snapshot) const;
    QString previewReadingDisplayName(const QString& reference) const;
    static ReadingLookupResult compatibilityResult(const CCBibleLookupResult& result, const CCBibleRequest& request);

signals:
    void snapshotChanged();
    void readingChanged();  // readingText, readingStatus, readingResult, detailedReadingResult
    void preferencesChanged();

private:
    static Task<void> runReading(QPointer<ScrivelChurchCalendarViewModel> self, std::shared_ptr<CCBibleTextProvider> provider,
                                 QString translationID, QList<CCReadingRange> ranges, int64_t generation,
                                 std::shared_ptr<CancellationToken> token);
    void applyReading(const ReadingLookupResult& result);

    CCCalendarEngine m_engine;
    // May be null: refresh then still gives a snapshot, but no reading text.
    std::shared_ptr<CCBibleTextProvider> m_bibleProvider;
    // Must stay declared before m_preferences, which the constructor initialises by calling load
    // on it.
    ChurchCalendarPreferencesStore m_preferencesStore;
    std::function<QDateTime()> m_now;
    // Also serves as the task's identity: runReading clears it only while it is still the token
    // that task was given.
    std::shared_ptr<CancellationToken> m_readingTask;
    int64_t m_readingGeneration = 0;

    std::optional<CCSnapshot> m_snapshot;
    QString m_readingText;
    // The translation name when a lookup brought text, else the result's message; blank after a
    // refresh until an answer arrives.
    QString m_readingStatus;
    std::optional<CCBibleLookupResult> m_readingResult;
    std::optional<ReadingLookupResult> m_detailedReadingResult;
    ChurchCalendarPreferences m_preferences;
};

}  // namespace qm
