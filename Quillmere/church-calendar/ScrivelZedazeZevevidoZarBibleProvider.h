#pragma once
// The program's Bible text for the church calendar: the Sunday reading's full text and its
// first verse as the header's preview, or why there is none, each with a Korean message.
// lookupReading never throws; its work runs on the thread pool, where the loading-state
// function is called.
#include "church-calendar/ChurchCalendarBibleLookup.h"
#include "church-calendar-engine/CCBibleTextProvider.h"
#include "foundation/Async.h"
#include <functional>
#include <memory>

namespace qm {

class ScrivelZedazeZevevidoZarBibleProvider : public CCBibleTextProvider {
public:
    class ReadingLookupResult {
    public:
        enum class Case { available,
                          preparing,
                          unavailable,
                          failed };
        static ReadingLookupResult available(ChurchCalendarBibleReadingResult r) {
            return ReadingLookupResult(Case::available, std::move(r), {});
        }
        static ReadingLookupResult preparing(QString m) { return ReadingLookupResult(Case::preparing, std::nullopt, std::move(m)); }
        static ReadingLookupResult unavailable(QString m) { return ReadingLookupResult(Case::unavailable, std::nullopt, std::move(m)); }
        static ReadingLookupResult failed(QString m) { return ReadingLookupResult(Case::failed, std::nullopt, std::move(m)); }

        Case kind() const { return m_case; }
        const ChurchCalendarBibleReadingResult* reading() const { return m_reading ? &*m_reading : nullptr; }
        const QString& message() const { return m_message; }  // not available
        bool operator==(const ReadingLookupResult&) const = default;

    private:
        ReadingLookupResult(Case c, std::optional<ChurchCalendarBibleReadingResult> r, QString m)
            : m_case(c), m_reading(std::move(r)), m_message(std::move(m)) {}
        Case m_case;
        std::optional<ChurchCalendarBibleReadingResult> m_reading;
        QString m_message;
    };

    // Throws when the Bible reader cannot be had (its error is never shown).
    using AdapterFactory = std::function<std::shared_ptr<const ChurchCalendarBibleLookup>()>;
    // Must be safe to call from any thread.
    using LoadingStateFunction = std::function<SermonLoadingState()>;

    // Over the shared sermon data.
    explicit ScrivelZedazeZevevidoZarBibleProvider(LoadingStateFunction loadingState);
    ScrivelZedazeZevevidoZarBibleProvider(AdapterFactory adapter, LoadingStateFunction loadingState)
        : m_adapter(std::move(adapter)), m_loadingState(std::move(loadingState)) {}

    // The lookup's steps, on the calling thread.
    ReadingLookupResult lookupReadingNow(const CCBibleRequest& request) const;
    // The same on the thread pool, resumed on the awaiting thread.
    Task<ReadingLookupResult> lookupReading(CCBibleRequest request) const;
    // The engine's view: the full reading's text and translation name, or the message.
    QCoro::Task<CCBibleLookupResult> lookup(CCBibleRequest request) override;

    static CCBibleLookupResult engineResult(const ReadingLookupResult& result);

private:
    AdapterFactory m_adapter;
    LoadingStateFunction m_loadingState;
};

}  // namespace qm
