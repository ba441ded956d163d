/*
 * Loads the sermon data on a worker and publishes the outcome to the model, and changes the Bible
 * translation, which starts the same load again. A load is identified by a fresh render id held in
 * the model's loading state, and its worker is stopped through a shared cancellation token. After
 * the worker returns, the coroutine goes on only if the loader still exists and the model still
 * shows that id as loading. Cancelling or starting another load therefore replaces the state, and
 * the older result is dropped when it arrives.
 */
#include "sermon-assistant/SermonDataLoader.h"

#include "foundation/KoreanParticle.h"

#include "foundation/FreedMemory.h"
#include "foundation/Plist.h"
#include "platform/UserDefaults.h"
#include "sermon-assistant/SermonQuickPick.h"
#include "sermon-data/SermonDataService.h"

namespace qm {

// Only asks the worker to stop and does not wait for it. The coroutine notices through its
// lifetime watch that the loader is gone.
SermonDataLoader::~SermonDataLoader() {
    if (m_loadingTask) m_loadingTask->cancel();
}

// Without a data pack the list has one entry, and selectBibleTranslation refuses whatever is not
// in this list.
std::vector<BibleTranslation> SermonDataLoader::offeredTranslations() const {
    if (!m_context.model.hasVantorPack()) return {BibleTranslation::revisedKoreanClassic};
    return {EnumCases<BibleTranslation>::all.begin(), EnumCases<BibleTranslation>::all.end()};
}

// The translations are read once at the start and compared with the model again after the await,
// so a change made in between leads to a new load instead of a stale result.
Task<void> SermonDataLoader::beginInitialSermonDataLoad() {
    if (m_loadingTask) m_loadingTask->cancel();
    const BibleTranslation translation = m_context.model.bibleTranslation();
    const BibleTranslation header = m_context.model.headerBibleTranslation();
    const QUuid renderID = QUuid::createUuid();
    // cancelInitialSermonDataLoad reads this id to end the timing of the right load.
    m_context.model.setSermonInitialLoadRenderRequest(renderID);
    if (m_context.services.beginTiming) m_context.services.beginTiming(QStringLiteral("initialSermonLoad"), renderID);
    m_context.model.setSermonLoadingState(SermonLoadingState::loading(renderID, 0));

    auto token = std::make_shared<CancellationToken>();
    m_loadingTask = token;
    // The body translation comes first. When the header uses the same one, the list has a single
    // entry and nothing is prepared twice.
    std::vector<BibleTranslation> translations{translation};
    if (header != translation) translations.push_back(header);
    // Everything is captured by value, so the worker touches neither the loader nor the model, and
    // the shared pointer keeps the service alive until it ends.
    auto work = [service = m_context.services.dataService, creationError = m_context.services.creationError, translations,
                 token]() -> QStringList {
        if (token->isCancelled()) throw PreparationCancelled();
        // Thrown inside the work so that a service that could not be made ends in the failed state
        // like a load error.
        if (!service) throw SermonLookupError(creationError);
        QStringList failed = service->prepareInitialData(translations, [token] { return token->isCancelled(); });
        // Checked again because the preparation may return normally although cancellation was
        // requested meanwhile.
        if (token->isCancelled()) throw PreparationCancelled();
        return failed;
    };
    QStringList unavailable;
    // The exception is stored and handled below, since a coroutine may not await inside a catch
    // handler and the restart needs to.
    std::exception_ptr error;
    const Lifetime::Watch alive = m_lifetime.watch();
    try {
        unavailable = co_await runDetached(std::move(work));
    } catch (...) {
        error = std::current_exception();
    }
    // The work outlives a loader destroyed meanwhile; its context is gone with it.
    if (!alive) co_return;

    // A newer load or a cancellation has taken over.
    const auto* loading = m_context.model.sermonLoadingState().as<SermonLoadingState::Loading>();
    // After a cancellation the state is no longer Loading, and after a newer load the id differs.
    // Either way this load leaves the model alone.
    if (!loading || loading->id != renderID) co_return;
    // Catches a translation changed without a new load being started, such as the header's. The
    // restart gets its own id and token.
    if (m_context.model.bibleTranslation() != translation || m_context.model.headerBibleTranslation() != header) {
        co_await beginInitialSermonDataLoad();
        co_return;
    }
    // Must follow the id check: before it, the member could already hold a newer load's token,
    // which could then no longer be cancelled.
    m_loadingTask.reset();
    // The files' bytes and the decoding's intermediates are freed by now.
    returnFreedMemoryToSystem();

    if (error) {
        bool cancelled = false;
        try {
            std::rethrow_exception(error);
        } catch (const PreparationCancelled&) {
            cancelled = true;
        } catch (...) {
        }
        if (cancelled) {
            m_context.model.setSermonLoadingState(SermonLoadingState::cancelled());
            m_context.finishTiming(renderID, QStringLiteral("cancelled"));
            // Returns before the shared status update at the end, unlike the failed case.
            co_return;
        }
        m_context.model.setSermonLoadingState(SermonLoadingState::failed(SermonActionContext::errorText(error)));
        m_context.finishTiming(renderID, QStringLiteral("failed"));
    } else {
        std::vector<BibleQuickBook> books;
        if (m_context.services.dataService) {
            try {
                books = m_context.services.dataService->bibleQuickBooks(m_context.model.bibleTranslation());
            } catch (...) {
                // The picker then simply has no books.
            }
        }
        m_context.model.setBibleQuickBooks(books);
        const BibleTestament testament =
            SermonQuickPick::offeredTestament(m_context.model.bibleTranslation(), m_context.model.selectedBibleQuickTestament());
        // The category is taken from the model's testament below, so a testament the translation
        // does not offer has to be replaced first.
        if (testament != m_context.model.selectedBibleQuickTestament()) m_context.model.setSelectedBibleQuickTestament(testament);
        m_context.model.setSelectedBibleQuickCategory(firstCategory(m_context.model.selectedBibleQuickTestament()));
        // Items that could not be prepared travel with the ready state, so a partial failure still
        // counts as a usable load.
        m_context.model.setSermonLoadingState(SermonLoadingState::ready(unavailable));
        m_context.model.refreshHeaderBibleVerseTranslation();
    }
    // A running operation or a pending template recovery keeps its own message in the status line.
    if (!m_context.model.isBusy() && !m_context.model.templateRecoveryRequired())
        if (auto message = m_context.model.sermonLoadingState().statusMessage()) m_context.model.setStatus(*message);
}

void SermonDataLoader::cancelInitialSermonDataLoad() {
    // The timing is ended here because the cancelled coroutine returns at its id check without
    // reporting anything.
    if (const auto id = m_context.model.sermonInitialLoadRenderRequest()) m_context.finishTiming(*id, QStringLiteral("cancelled"));
    m_context.model.setSermonInitialLoadRenderRequest(std::nullopt);
    if (m_loadingTask) {
        m_loadingTask->cancel();
        m_loadingTask.reset();
    }
    // Leaving the Loading state is what makes a result that still arrives be ignored.
    m_context.model.setSermonLoadingState(SermonLoadingState::cancelled());
}

void SermonDataLoader::selectBibleTranslation(BibleTranslation translation) {
    const auto offered = offeredTranslations();
    if (std::find(offered.begin(), offered.end(), translation) == offered.end()) return;
    if (translation == m_context.model.bibleTranslation()) return;
    // Set before the reload, which reads the translation from the model.
    m_context.model.setBibleTranslation(translation);
    m_context.model.defaults().set(QStringLiteral("Quillmere.selectedBibleTranslation"), PlistValue(rawValue(translation)));

    const BibleTestament testament = SermonQuickPick::offeredTestament(translation, m_context.model.selectedBibleQuickTestament());
    if (testament != m_context.model.selectedBibleQuickTestament()) m_context.model.setSelectedBibleQuickTestament(testament);
    m_context.model.setSelectedBibleQuickCategory(firstCategory(testament));
    // Book, chapters and verses were picked for the old translation. The reload refills the book
    // list but does not reset these picks.
    m_context.model.setSelectedBibleQuickBookID(std::nullopt);
    m_context.model.setSelectedBibleQuickChapters({});
    m_context.model.setSelectedBibleQuickVerseRanges({});
    m_context.model.setBibleQuickBooks({});

    // Kept in a member so that the task outlives this call.
    m_pendingReload.emplace(beginInitialSermonDataLoad());

    // Only a Bible preview shows text of the old translation; other previews stay.
    if (m_context.model.sermonPreviewKind() == SermonMaterialKind::bible) {
        m_context.model.setSermonPreviewKind(std::nullopt);
        m_context.model.setSermonPreviewText(QString());
        m_context.model.setSermonPreviewBibleVerseNumberRanges({});
        m_context.model.setSermonPreviewBibleContentQualityNotices({});
    }
    m_context.model.setStatus(QStringLiteral("성경 번역본을 ") + korean::withParticle(rawValue(translation), korean::Particle::direction) + QStringLiteral(" 선택했습니다."));
}

}  // namespace qm
