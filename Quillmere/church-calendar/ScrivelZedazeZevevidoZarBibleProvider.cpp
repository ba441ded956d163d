/*
 * Looks up a reading's full text and first verse through a Bible reader obtained anew for each
 * lookup, and turns failures on the way into preparing, unavailable or failed results.
 * lookupReadingNow holds the steps; lookupReading runs them on a worker, and lookup, the engine
 * interface's entry, reduces that answer with engineResult. The full text decides success: a
 * failed first verse only replaces the preview.
 */
#include "church-calendar/ScrivelZedazeZevevidoZarBibleProvider.h"

#include "church-calendar/ScrivelChurchCalendarBibleAdapter.h"
#include "foundation/Async.h"
#include "foundation/Text.h"
#include "sermon-data/SermonDataService.h"

namespace qm {

using Result = ScrivelZedazeZevevidoZarBibleProvider::ReadingLookupResult;

// The shared service is asked for at each lookup instead of here, so building a provider doesn't
// need the service to be there yet.
ScrivelZedazeZevevidoZarBibleProvider::ScrivelZedazeZevevidoZarBibleProvider(LoadingStateFunction loadingState)
    : m_adapter([]() -> std::shared_ptr<const ChurchCalendarBibleLookup> {
          auto service = SermonDataService::shared();
          if (!service) throw SermonLookupError(QStringLiteral("설교 자료 서비스를 만들지 못했습니다."));
          return std::make_shared<ScrivelChurchCalendarBibleAdapter>(std::move(service));
      }),
      m_loadingState(std::move(loadingState)) {}

Result ScrivelZedazeZevevidoZarBibleProvider::lookupReadingNow(const CCBibleRequest& request) const {
    const auto translation = qm::fromRawValue<BibleTranslation>(request.translationID);
    if (!translation) return Result::unavailable(QStringLiteral("선택한 번역 자료를 퀼미어에서 찾지 못했습니다."));
    const QString title = rawValue(*translation);

    std::shared_ptr<const ChurchCalendarBibleLookup> adapter;
    try {
        adapter = m_adapter();
        // A null reader is turned into a throw so that it takes the same path as a factory error.
        if (!adapter) throw std::runtime_error("no Bible reader");
    } catch (...) {
        // The reader's own error is never shown; the loading state decides.
        const SermonLoadingState loading = m_loadingState();
        // Idle counts as preparing too: a load that has not begun is reported as still to come,
        // not as a failure.
        if (loading.is<SermonLoadingState::Loading>() || loading.is<SermonLoadingState::Idle>())
            return Result::preparing(title + QStringLiteral(" 번역 자료를 준비하고 있습니다."));
        if (const auto* ready = loading.as<SermonLoadingState::Ready>()) {
            if (!ready->unavailableResources.isEmpty())
                return Result::failed(QStringLiteral("준비하지 못한 자료: ") + ready->unavailableResources.join(QStringLiteral(", ")));
            return Result::failed(QStringLiteral("준비 완료 뒤에도 번역 자료 연결을 찾지 못했습니다."));
        }
        if (const auto* failed = loading.as<SermonLoadingState::Failed>())
            return Result::failed(QStringLiteral("설교 자료를 준비하지 못했습니다: ") + failed->message);
        // Reached when the state is none of Loading, Idle, Ready and Failed.
        return Result::failed(QStringLiteral("설교 자료 준비가 취소되어 본문을 표시할 수 없습니다."));
    }

    const ChurchCalendarBibleReadiness readiness = adapter->readiness(*translation, m_loadingState());
    if (readiness.kind == ChurchCalendarBibleReadiness::Case::preparing)
        return Result::preparing(title + QStringLiteral(" 번역 자료를 준비하고 있습니다."));
    if (readiness.kind == ChurchCalendarBibleReadiness::Case::unavailable) return Result::unavailable(readiness.message);

    // Checked before any text is asked for, and needed for ranges.front() further down, which
    // requires at least one range.
    if (request.ranges.isEmpty()) return Result::unavailable(QStringLiteral("선택한 성서일과 범위가 없습니다."));
    std::vector<BibleStructuredRange> ranges;
    for (const CCReadingRange& r : request.ranges)
        ranges.push_back({r.bookID, r.bookName, r.startChapter, r.startVerse, r.endChapter, r.endVerse, r.includesPartialVerse});

    ChurchCalendarBibleLookupResult full;
    try {
        full = adapter->lookupFullRange(ranges, *translation);
    } catch (...) {
        return Result::failed(ScrivelChurchCalendarBibleAdapter::describe(std::current_exception()));
    }
    // Text of nothing but white space counts as empty, so an available result has something to
    // read.
    if (text::trimmedUnicode(full.text).isEmpty())
        return Result::unavailable(QStringLiteral("선택한 성서일과 전체 본문이 비어 있습니다."));

    std::optional<ChurchCalendarBiblePreviewResult> preview;
    try {
        preview = adapter->lookupFirstVerse(ranges.front(), *translation);
    } catch (...) {
        // The error goes into the preview's message, and the full text already fetched is still
        // returned as available.
        preview = ChurchCalendarBiblePreviewResult::unavailable(
            firstVerseReference(ranges.front()), *translation, title,
            QStringLiteral("첫 절을 표시하지 못했습니다. 전체 범위는 읽을 수 있습니다. ") +
                ScrivelChurchCalendarBibleAdapter::describe(std::current_exception()));
    }
    return Result::available({*preview, full});
}

Task<Result> ScrivelZedazeZevevidoZarBibleProvider::lookupReading(CCBibleRequest request) const {
    // The lambda owns copies of both functions and the request and builds its own provider from
    // them, so the worker never reaches through this object, which may be gone by then.
    auto work = [adapter = m_adapter, loadingState = m_loadingState, request]() {
        return ScrivelZedazeZevevidoZarBibleProvider(adapter, loadingState).lookupReadingNow(request);
    };
    Result result = co_await runDetached(std::move(work));
    co_return result;
}

// The full reading's text and translation name are carried over; the first-verse preview is
// dropped.
CCBibleLookupResult ScrivelZedazeZevevidoZarBibleProvider::engineResult(const Result& result) {
    switch (result.kind()) {
    case Result::Case::available: return CCBibleLookupResult::available(result.reading()->full.text, result.reading()->full.translationName);
    case Result::Case::preparing: return CCBibleLookupResult::preparing(result.message());
    case Result::Case::unavailable: return CCBibleLookupResult::unavailable(result.message());
    case Result::Case::failed: return CCBibleLookupResult::failed(result.message());
    }
    return CCBibleLookupResult::failed(result.message());
}

QCoro::Task<CCBibleLookupResult> ScrivelZedazeZevevidoZarBibleProvider::lookup(CCBibleRequest request) {
    const Result result = co_await lookupReading(std::move(request));
    co_return engineResult(result);
}

}  // namespace qm
