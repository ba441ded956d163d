/*
 * Installs, removes and re-reads the data pack and brings the model into line with the result. The
 * file work runs on another thread, and the action resumes to update the model. After a change the
 * order is fixed: the new summary, the clearing of what the old pack fed, then a fresh load of the
 * sermon data. The Corwell collection is loaded by one shared job that callers join. The model
 * holds this object, so after a wait a guard pointer is tested before any member is touched.
 */
#include "app/VantorPackActions.h"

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

const QString kUnexpected = QStringLiteral("예상하지 못한 오류가 발생했습니다.");

}  // namespace

// One load of the collection, shared by those waiting for it. The token is also the model's
// corwellLoadTask, so a cancel made there reaches the worker. An outcome holds a service or an
// error text; a cancelled load has neither.
struct VantorPackActions::CorwellLoad {
    struct Outcome {
        std::shared_ptr<CorwellSermonService> service;
        QString error;
    };
    std::shared_ptr<CancellationToken> token;
    QFuture<Outcome> result;
};

VantorPackActions::~VantorPackActions() = default;

Task<void> VantorPackActions::importVantorPack(QUrl url) {
    // Tested before isBusy, because an import sets both flags: a second call during an import must
    // leave the progress message in place rather than replace it with the busy notice.
    if (m_model.isImportingVantorPack()) co_return;
    if (m_model.isBusy()) {
        const QString busy = QStringLiteral("현재 작업이 끝난 뒤 반토르 팩을 가져와 주세요.");
        m_model.setVantorPackMessage(busy);
        m_model.setStatus(busy);
        co_return;
    }
    if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).suffix().toLower() != QLatin1String("quillmerepack")) {
        const QString wrong = QStringLiteral("반토르 팩 파일(.quillmerepack)을 선택해 주세요.");
        m_model.setVantorPackMessage(wrong);
        m_model.setStatus(wrong);
        co_return;
    }
    // Set before the first wait, so an action started meanwhile sees them. Both flags stay up
    // until the last lines, which success and failure both reach.
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    m_model.setIsImportingVantorPack(true);
    m_model.setVantorPackMessage(QStringLiteral("반토르 팩 자료를 확인하고 가져오는 중입니다…"));
    // A file handed in by the desktop needs no access grant on Linux.

    // The background work holds only the store and the address.
    auto work = [store = m_model.services().vantorPackStore, url] { return store->importPack(url); };
    std::optional<VantorPackStore::InstalledSummary> installed;
    QString failure;
    const QPointer<AppModel> self(&m_model);  // the model may be gone when the work ends
    try {
        installed = co_await runDetached(std::move(work));
    } catch (const VantorPackImportError& e) {
        failure = e.description();
    } catch (...) {
        failure = kUnexpected;
    }
    if (!self) co_return;

    if (!installed) {
        const QString text = QStringLiteral("반토르 팩을 가져오지 못했습니다. ") + failure;
        m_model.setVantorPackMessage(text);
        m_model.setStatus(text);
    } else {
        m_model.setVantorPackSummary(installed);
        // This cancels the initial load, so it has to come before the new one is begun; it also
        // drops corwellService, which would otherwise make prepareCorwellSermons return at once.
        clearVantorPackResourceState();
        co_await m_model.beginInitialSermonDataLoad();
        if (!self) co_return;
        if (m_model.sermonMaterialKind() == SermonMaterialKind::corwell) co_await prepareCorwellSermons();
        if (!self) co_return;
        // Said last, since prepareCorwellSermons writes its own line to the status.
        const QString done =
            QStringLiteral("반토르 팩을 가져왔습니다. 교회력과 교리 자료는 앱을 다시 열면 사용할 수 있습니다.");
        m_model.setVantorPackMessage(done);
        m_model.setStatus(done);
    }
    m_model.setIsImportingVantorPack(false);
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
}

Task<void> VantorPackActions::removeVantorPack() {
    if (m_model.isBusy() || m_model.isImportingVantorPack() || m_model.isRemovingVantorPack()) co_return;
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    m_model.setIsRemovingVantorPack(true);

    auto work = [store = m_model.services().vantorPackStore] { return store->removePack(); };
    // Three results: no value when the removal threw, false when the pack is out of use but some
    // files stayed, true when all are gone. The later test asks only for a value, so false still
    // clears the model.
    std::optional<bool> allDeleted;
    QString failure;
    const QPointer<AppModel> self(&m_model);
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
        m_model.setVantorPackMessage(text);
        m_model.setStatus(text);
    } else {
        m_model.setVantorPackSummary(std::nullopt);
        clearVantorPackResourceState();
        // prepareCorwellSermons does nothing without a pack, so the selection moves off that
        // material. Both translations are set whatever was chosen before, and ahead of the reload.
        if (m_model.sermonMaterialKind() == SermonMaterialKind::corwell) m_model.setSermonMaterialKind(SermonMaterialKind::bible);
        m_model.selectBibleTranslation(BibleTranslation::revisedKoreanClassic);
        m_model.selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
        co_await m_model.beginInitialSermonDataLoad();
        if (!self) co_return;
        const QString text = *allDeleted
                                 ? QStringLiteral("반토르팩을 제거했습니다. 기본 자료는 계속 사용할 수 있습니다.")
                                 : QStringLiteral("반토르팩 사용을 해제했습니다. 일부 자료 파일을 정리하지 못했습니다.");
        m_model.setVantorPackMessage(text);
        m_model.setStatus(text);
    }
    m_model.setIsRemovingVantorPack(false);
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
}

Task<void> VantorPackActions::refreshVantorPackFromDisk() {
    if (m_model.isBusy() || m_isRefreshing) co_return;
    m_isRefreshing = true;
    // Kept to notice a change made during the read, as isBusy is not yet set and an import or
    // removal can start. If pack A was there and is removed meanwhile, the summary no longer
    // equals this copy, and an answer read as A is dropped instead of bringing the pack back.
    const OptionalInstalledSummary start = m_model.vantorPackSummary();

    auto work = [store = m_model.services().vantorPackStore] { return store->reloadFromDisk(); };
    OptionalInstalledSummary onDisk;
    bool read = true;
    const QPointer<AppModel> self(&m_model);
    try {
        onDisk = co_await runDetached(std::move(work));
    } catch (...) {
        read = false;  // the re-read never reports; it gives up
    }
    if (!self) co_return;
    // Given up silently: a failed read, a running operation, a change made meanwhile by an
    // import or removal, or nothing changed.
    if (!read || m_model.isBusy() || m_model.vantorPackSummary() != start || onDisk == m_model.vantorPackSummary()) {
        // Lowered on each way out while the object lives; left up, it would turn away all later
        // refreshes.
        m_isRefreshing = false;
        co_return;
    }
    // No wait lies between the busy test and this line, so no other action on this thread can
    // start in between.
    m_model.setIsBusy(true);
    m_model.operationCancelled = false;
    m_model.setVantorPackSummary(onDisk);
    clearVantorPackResourceState();
    if (!onDisk) {
        if (m_model.sermonMaterialKind() == SermonMaterialKind::corwell) m_model.setSermonMaterialKind(SermonMaterialKind::bible);
        m_model.selectBibleTranslation(BibleTranslation::revisedKoreanClassic);
        m_model.selectHeaderBibleTranslation(BibleTranslation::revisedKoreanClassic);
    }
    co_await m_model.beginInitialSermonDataLoad();
    if (!self) co_return;
    if (m_model.sermonMaterialKind() == SermonMaterialKind::corwell) co_await prepareCorwellSermons();
    if (!self) co_return;
    m_model.activeAIRequest.reset();
    m_model.setIsBusy(false);
    m_isRefreshing = false;
}

Task<void> VantorPackActions::removeLeftovers() {
    auto work = [store = m_model.services().vantorPackStore] { return store->removeLeftovers(); };
    QStringList left;
    const QPointer<AppModel> self(&m_model);
    try {
        left = co_await runDetached(std::move(work));
    } catch (...) {
        co_return;  // a clean-up that could not even look leaves everything as it was
    }
    if (!self || left.isEmpty()) co_return;
    m_model.setStatus(QStringLiteral("중단된 반토르 팩 가져오기나 제거가 남긴 폴더를 지우지 못했습니다: ") +
                      left.join(QStringLiteral(", ")) +
                      QStringLiteral(". 디스크 공간을 되찾으려면 이 폴더를 직접 지워 주세요."));
}

void VantorPackActions::clearVantorPackResourceState() {
    // The only way cached sermon data goes away.
    if (m_model.services().sermonDataService) m_model.services().sermonDataService->invalidateVantorPackResources();
    // Cancel first, then let go: the worker holds its own reference to the token, so a reset alone
    // would not stop it. Dropping m_corwellLoad makes the callers still waiting discard their
    // result.
    if (m_model.corwellLoadTask) m_model.corwellLoadTask->cancel();
    m_model.corwellLoadTask.reset();
    m_corwellLoad.reset();
    if (m_model.corwellSearchTask) m_model.corwellSearchTask->cancel();
    m_model.corwellSearchTask.reset();
    m_model.corwellSearchGeneration = QUuid::createUuid();
    m_model.corwellService.reset();
    m_model.setCorwellSermons({});
    m_model.setCorwellSearchResults({});
    m_model.setCorwellSearchCompletedQuery(std::nullopt);
    m_model.setSelectedCorwellSermonNumber(std::nullopt);
    m_model.setSelectedCorwellPageNumber(std::nullopt);
    // Callers whose load was dropped return without touching the loading state, so the message and
    // the flag are cleared here.
    m_model.setCorwellLoadingMessage(std::nullopt);
    m_model.setCorwellQuoteText(QString());
    m_model.setCorwellCitationPreview(QString());
    m_model.setCorwellIsLoading(false);
    m_model.dismissSermonPreview();
    m_model.cancelInitialSermonDataLoad();
}

Task<void> VantorPackActions::prepareCorwellSermons() {
    if (!m_model.hasVantorPack() || m_model.corwellService) co_return;
    const std::optional<QString> packID = m_model.vantorPackSummary() ? std::optional(m_model.vantorPackSummary()->id) : std::nullopt;
    if (!m_corwellLoad) {
        m_model.setCorwellIsLoading(true);
        m_model.setCorwellLoadingMessage(QStringLiteral("코웰 설교 150편을 준비하고 있습니다…"));
        auto load = std::make_shared<CorwellLoad>();
        load->token = std::make_shared<CancellationToken>();
        m_model.corwellLoadTask = load->token;
        // The collection found, read, validated and indexed off the main thread: a copy in the
        // application's resources first, else the pack's, through the store.
        load->result = QtConcurrent::run([store = m_model.services().vantorPackStore, loader = m_model.services().corwellLoader,
                                          token = load->token]() -> CorwellLoad::Outcome {
            // Exceptions end here as an outcome, so each waiting caller gets a value to read from
            // the future.
            try {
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
    // Copies held by this call: m_corwellLoad may be emptied or replaced during the wait.
    const std::shared_ptr<CorwellLoad> load = m_corwellLoad;
    QFuture<CorwellLoad::Outcome> result = load->result;
    const QPointer<AppModel> self(&m_model);
    co_await result;
    if (!self) co_return;
    // Applied by whichever caller resumes first while the load is still current, also when
    // the search that awaited it was cancelled meanwhile: otherwise the loading flag and its
    // message would stay on. Only a pack change (which clears the load) drops it.
    const std::optional<QString> nowID = m_model.vantorPackSummary() ? std::optional(m_model.vantorPackSummary()->id) : std::nullopt;
    // With two callers waiting, the first to resume finds its load current, applies it and empties
    // m_corwellLoad; the second then sees a different pointer and returns. A caller therefore
    // cannot take the return as a sign that corwellService is set.
    if (load->token->isCancelled() || m_corwellLoad != load || nowID != packID) co_return;

    const CorwellLoad::Outcome outcome = result.result();
    // Emptied on failure too: with no load and no service left, the next call starts a new one.
    m_corwellLoad.reset();
    m_model.corwellLoadTask.reset();
    m_model.setCorwellIsLoading(false);
    if (outcome.service) {
        m_model.corwellService = outcome.service;
        m_model.setCorwellSermons(outcome.service->library().sermons);
        m_model.setCorwellLoadingMessage(std::nullopt);
        m_model.setStatus(QStringLiteral("코웰 설교 150편을 준비했습니다."));
    } else {
        m_model.setCorwellSermons({});
        m_model.setCorwellLoadingMessage(outcome.error);
        m_model.setStatus(outcome.error);
    }
}

}  // namespace qm
