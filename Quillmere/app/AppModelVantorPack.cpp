// The data-pack actions of the model: import, removal and the re-read from disk, each
// followed (after a change) by clearing what the old pack fed and reloading the sermon data.
#include "app/AppModel.h"

#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonService.h"
#include "foundation/Async.h"
#include "platform/ResourceBundle.h"
#include "sermon-data/SermonDataService.h"
#include "sermon-data/VantorPackStore.h"

#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace qm {

namespace {

// The pack actions are coroutines that run their store call on a background thread through
// runDetached, then apply the outcome to the model. Import and removal hold the busy flag from
// before that call until the reload is over, while refresh takes it only once the re-read has
// shown a change. After a change the order is fixed: store the new summary, clear the old pack's
// state, then load again. Each await is followed by a test of a QPointer, since the model may have
// been destroyed in between. Corwell sermons are loaded separately, by one shared background load
// that several callers can await.
const QString kUnexpected = QStringLiteral("예상하지 못한 오류가 발생했습니다.");

}  // namespace

// One background load, shared by pointer between the model and the coroutines awaiting it.
// Comparing that pointer later tells a waiter whether its load is still the current one.
struct AppModel::CorwellLoad {
    // A service means success, and no service with an error text means failure. A cancelled load
    // leaves both empty.
    struct Outcome {
        std::shared_ptr<CorwellSermonService> service;
        QString error;
    };
    std::shared_ptr<CancellationToken> token;
    QFuture<Outcome> result;
};

Task<void> AppModel::importVantorPack(QUrl url) {
    // Tested before the busy flag, which a running import also sets: a second import request is
    // dropped silently instead of replacing the progress message with the busy one.
    if (isImportingVantorPack()) co_return;
    if (isBusy()) {
        const QString busy = QStringLiteral("현재 작업이 끝난 뒤 반토르 팩을 가져와 주세요.");
        setVantorPackMessage(busy);
        setStatus(busy);
        co_return;
    }
    // suffix() takes what follows the last dot and the case is folded, so "My.Data.QuillmerePack"
    // passes, while a remote address is refused whatever its ending.
    if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix().toLower() != QLatin1String("quillmerepack")) {
        const QString wrong = QStringLiteral("반토르 팩 파일(.quillmerepack)을 선택해 주세요.");
        setVantorPackMessage(wrong);
        setStatus(wrong);
        co_return;
    }
    setIsBusy(true);
    operationCancelled = false;
    setIsImportingVantorPack(true);
    setVantorPackMessage(QStringLiteral("반토르 팩 자료를 확인하고 가져오는 중입니다…"));
    // A file handed in by the desktop needs no access grant on Linux.

    // The background work holds only the store and the address.
    auto work = [store = m_services.vantorPackStore, url] { return store->importPack(url); };
    // Stays empty when the store call throws, and that is how failure is recognised below.
    std::optional<VantorPackStore::InstalledSummary> installed;
    QString failure;
    const QPointer<AppModel> self(this);   // the model may be gone when the work ends
    try {
        installed = co_await runDetached(std::move(work));
    } catch (const VantorPackImportError& e) {
        failure = e.description();
    } catch (...) {
        failure = kUnexpected;
    }
    // No member may be touched past this point once the model is gone, not even to reset the
    // flags.
    if (!self) co_return;

    if (!installed) {
        const QString text = QStringLiteral("반토르 팩을 가져오지 못했습니다. ") + failure;
        setVantorPackMessage(text);
        setStatus(text);
    } else {
        // The summary must be in place before prepareCorwellSermons, which remembers the pack id
        // from it. The clearing must come before it too, since that method returns at once while
        // an old service is still set.
        setVantorPackSummary(installed);
        clearVantorPackResourceState();
        co_await beginInitialSermonDataLoad();
        if (!self) co_return;
        if (sermonMaterialKind() == SermonMaterialKind::corwell) co_await prepareCorwellSermons();
        if (!self) co_return;
        const QString done =
            QStringLiteral("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
        setVantorPackMessage(done);
        setStatus(done);
    }
    // Success and failure both end here, so the flags set at the start are released either way.
    setIsImportingVantorPack(false);
    activeAIRequest.reset();
    setIsBusy(false);
}

Task<void> AppModel::removeVantorPack() {
    if (isBusy() || isImportingVantorPack() || isRemovingVantorPack()) co_return;
    setIsBusy(true);
    operationCancelled = false;
    setIsRemovingVantorPack(true);

    auto work = [store = m_services.vantorPackStore] { return store->removePack(); };
    // Three outcomes: empty when the call threw, true when all files were deleted, false when the
    // pack is out of use but some files remain. The test below asks whether a value exists, not
    // whether it is true.
    std::optional<bool> allDeleted;
    QString failure;
    const QPointer<AppModel> self(this);
    try {
        allDeleted = co_await runDetached(std::move(work));
    } catch (const VantorPackImportError& e) {
        failure = e.description();
    } catch (...) {
        failure = kUnexpected;
    }
    if (!self) co_return;

    if (!allDeleted) {
        const QString text = QStringLiteral("반토르팩을 제거하지 못했습니다. ") + failure;
        setVantorPackMessage(text);
        setStatus(text);
    } else {
        setVantorPackSummary(std::nullopt);
        clearVantorPackResourceState();
        // The selected material or translation may have come from the removed pack, so these
        // choices are moved to the basic ones before the data is loaded again.
        if (sermonMaterialKind() == SermonMaterialKind::corwell) setSermonMaterialKind(SermonMaterialKind::bible);
        selectBibleTranslation(BibleTranslation::revisedKoreanClassic);
        selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
        co_await beginInitialSermonDataLoad();
        if (!self) co_return;
        const QString text = *allDeleted
                                 ? QStringLiteral("반토르팩을 제거했습니다. 기본 자료는 계속 사용할 수 있습니다.")
                                 : QStringLiteral("반토르팩 사용을 해제했습니다. 일부 자료 파일을 정리하지 못했습니다.");
        setVantorPackMessage(text);
        setStatus(text);
    }
    setIsRemovingVantorPack(false);
    activeAIRequest.reset();
    setIsBusy(false);
}

Task<void> AppModel::refreshVantorPackFromDisk() {
    if (isBusy() || isRefreshingVantorPack) co_return;
    // A flag of its own rather than the busy flag, so the user can start other work during the
    // re-read. It only keeps a second refresh out.
    isRefreshingVantorPack = true;
    // Kept to notice a change during the read. If pack A was installed at the start and an import
    // put in B meanwhile, the summary no longer equals this one, and the older reading is thrown
    // away instead of replacing B.
    const OptionalInstalledSummary start = vantorPackSummary();

    auto work = [store = m_services.vantorPackStore] { return store->reloadFromDisk(); };
    OptionalInstalledSummary onDisk;
    bool read = true;
    const QPointer<AppModel> self(this);
    try {
        onDisk = co_await runDetached(std::move(work));
    } catch (...) {
        read = false;   // the re-read never reports; it gives up
    }
    if (!self) co_return;
    // Given up silently: a failed read, a running operation, a change made meanwhile by an
    // import or removal, or nothing changed.
    if (!read || isBusy() || vantorPackSummary() != start || onDisk == vantorPackSummary()) {
        isRefreshingVantorPack = false;
        co_return;
    }
    // There is no await between the busy test above and this line, so no other action on the
    // model's thread can slip in between.
    setIsBusy(true);
    operationCancelled = false;
    setVantorPackSummary(onDisk);
    clearVantorPackResourceState();
    // The pack has vanished from disk, so the selections fall back as they do after a removal.
    if (!onDisk) {
        if (sermonMaterialKind() == SermonMaterialKind::corwell) setSermonMaterialKind(SermonMaterialKind::bible);
        selectBibleTranslation(BibleTranslation::revisedKoreanClassic);
        selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
    }
    co_await beginInitialSermonDataLoad();
    if (!self) co_return;
    if (sermonMaterialKind() == SermonMaterialKind::corwell) co_await prepareCorwellSermons();
    if (!self) co_return;
    activeAIRequest.reset();
    setIsBusy(false);
    isRefreshingVantorPack = false;
}

void AppModel::clearVantorPackResourceState() {
    // The only way cached sermon data goes away.
    if (m_services.sermonDataService) m_services.sermonDataService->invalidateVantorPackResources();
    // Cancelling asks the worker to stop, and resetting m_corwellLoad makes any coroutine still
    // waiting discard its result. Without the reset, the next prepareCorwellSermons would join the
    // old pack's load.
    if (corwellLoadTask) corwellLoadTask->cancel();
    corwellLoadTask.reset();
    m_corwellLoad.reset();
    if (corwellSearchTask) corwellSearchTask->cancel();
    corwellSearchTask.reset();
    // A search begun under the earlier id no longer matches the current one.
    corwellSearchGeneration = QUuid::createUuid();
    // While a service is set, prepareCorwellSermons does nothing, so keeping it would leave the
    // old pack's sermons in use.
    corwellService.reset();
    setCorwellSermons({});
    setCorwellSearchResults({});
    setCorwellSearchCompletedQuery(std::nullopt);
    setSelectedCorwellSermonNumber(std::nullopt);
    setSelectedCorwellPageNumber(std::nullopt);
    setCorwellLoadingMessage(std::nullopt);
    setCorwellQuoteText(QString());
    setCorwellCitationPreview(QString());
    setCorwellIsLoading(false);
    dismissSermonPreview();
    // Stops a load begun for the old pack; the callers start a new one right after this method.
    cancelInitialSermonDataLoad();
}

Task<void> AppModel::prepareCorwellSermons() {
    if (!hasVantorPack() || corwellService) co_return;
    const std::optional<QString> packID = vantorPackSummary() ? std::optional(vantorPackSummary()->id) : std::nullopt;
    // Only the first caller starts a load. Later callers skip this block and await the same
    // future.
    if (!m_corwellLoad) {
        setCorwellIsLoading(true);
        setCorwellLoadingMessage(QStringLiteral("코웰 설교 150편을 준비하고 있습니다…"));
        auto load = std::make_shared<CorwellLoad>();
        load->token = std::make_shared<CancellationToken>();
        corwellLoadTask = load->token;
        // The collection found, read, validated and indexed off the main thread: a copy in the
        // application's resources first, else the pack's, through the store.
        load->result = QtConcurrent::run([store = m_services.vantorPackStore, loader = m_services.corwellLoader,
                                          token = load->token]() -> CorwellLoad::Outcome {
            // This runs on a worker thread with its own copies of the store, loader and token and
            // no pointer to the model, so it can outlive the model. Exceptions are turned into an
            // Outcome here, so none reaches the awaiting coroutine.
            try {
                // A supplied loader replaces the default construction entirely.
                if (loader) return {loader(token.get()), {}};
                return {std::make_shared<CorwellSermonService>(ResourceBundle::main(), store, token.get()), {}};
            } catch (const CorwellSermonError& e) {
                return {nullptr, e.description()};
            } catch (const CorwellCancelled&) {
                return {nullptr, {}};
            } catch (...) {
                return {nullptr, CorwellSermonError::unreadableResource().description()};
            }
        });
        m_corwellLoad = load;
    }
    // The local copy keeps the load alive and identifies it after the member has been reset or
    // replaced.
    const std::shared_ptr<CorwellLoad> load = m_corwellLoad;
    QFuture<CorwellLoad::Outcome> result = load->result;
    const QPointer<AppModel> self(this);
    co_await result;
    if (!self) co_return;
    // Applied by whichever caller resumes first while the load is still current, also when
    // the search that awaited it was cancelled meanwhile: otherwise the loading flag and its
    // message would stay on. Only a pack change (which clears the load) drops it.
    const std::optional<QString> nowID = vantorPackSummary() ? std::optional(vantorPackSummary()->id) : std::nullopt;
    // With two callers waiting, the first to resume applies the outcome and resets m_corwellLoad;
    // the second then finds null instead of its own load and leaves.
    if (load->token->isCancelled() || m_corwellLoad != load || nowID != packID) co_return;

    const CorwellLoad::Outcome outcome = result.result();
    // Cleared on failure as well: with no service and no current load, the next call starts
    // afresh.
    m_corwellLoad.reset();
    corwellLoadTask.reset();
    setCorwellIsLoading(false);
    if (outcome.service) {
        corwellService = outcome.service;
        setCorwellSermons(outcome.service->library().sermons);
        setCorwellLoadingMessage(std::nullopt);
        setStatus(QStringLiteral("코웰 설교 150편을 준비했습니다."));
    } else {
        setCorwellSermons({});
        setCorwellLoadingMessage(outcome.error);
        setStatus(outcome.error);
    }
}

}  // namespace qm
