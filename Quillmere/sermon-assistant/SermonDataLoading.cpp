// The background load of the sermon data, the translation choice and the preview's
// dismissal and refresh.
#include "sermon-assistant/SermonMaterialActions.h"

#include "foundation/Plist.h"
#include "platform/UserDefaults.h"
#include "sermon-data/SermonDataService.h"

namespace qm {

// The translation choice is limited to this list, and without a data pack it holds just the one
// entry.
std::vector<BibleTranslation> SermonMaterialActions::offeredTranslations() const {
    if (!m_model.hasVantorPack()) return {BibleTranslation::revisedKoreanClassic};
    return {EnumCases<BibleTranslation>::all.begin(), EnumCases<BibleTranslation>::all.end()};
}

// Prepares the data on a worker, then publishes books, picker selection and loading state back to
// the model. The render id made here ties the steps together: it is stored as the request, put
// into the loading state, passed to the timing callbacks and compared after the await to tell
// whether this load is still the current one.
Task<void> SermonMaterialActions::beginInitialSermonDataLoad() {
    // The previous worker is told to stop, but its coroutine may still resume later. The new id
    // set below is what makes it give up then.
    if (m_loadingTask) m_loadingTask->cancel();
    const BibleTranslation translation = m_model.bibleTranslation();
    const BibleTranslation header = m_model.headerBibleTranslation();
    const QUuid renderID = QUuid::createUuid();
    m_model.setSermonInitialLoadRenderRequest(renderID);
    if (m_services.beginTiming) m_services.beginTiming(QStringLiteral("initialSermonLoad"), renderID);
    m_model.setSermonLoadingState(SermonLoadingState::loading(renderID, 0));

    // The token is shared by the worker and the member, so resetting the member does not take it
    // away from a worker that is still checking it.
    auto token = std::make_shared<CancellationToken>();
    m_loadingTask = token;
    std::vector<BibleTranslation> translations{translation};
    // For equal body and header translations one entry is prepared, for different ones two, with
    // the body's first.
    if (header != translation) translations.push_back(header);
    // The work holds copies of all it needs and reads nothing from the model, which the interface
    // may change while it runs.
    auto work = [service = m_services.dataService, creationError = m_services.creationError, translations,
                 token]() -> QStringList {
        // A load cancelled before its worker got to run does no preparation at all.
        if (token->isCancelled()) throw PreparationCancelled();
        // With no service the stored reason becomes the error, which is then shown through the
        // failed state.
        if (!service) throw SermonLookupError(creationError);
        // The returned list names what could not be prepared. It does not fail the load but is
        // handed to the ready state below.
        QStringList failed = service->prepareInitialData(translations, [token] { return token->isCancelled(); });
        if (token->isCancelled()) throw PreparationCancelled();
        return failed;
    };
    QStringList unavailable;
    // Held until the checks below have run, so that the error of a superseded load is dropped just
    // like its result.
    std::exception_ptr error;
    try {
        unavailable = co_await runDetached(std::move(work));
    } catch (...) {
        error = std::current_exception();
    }

    // A newer load or a cancellation has taken over.
    const auto* loading = m_model.sermonLoadingState().as<SermonLoadingState::Loading>();
    // Example: load A waits, load B starts and puts its own id into the state. When A resumes, the
    // ids differ and it returns without touching B's state or token.
    if (!loading || loading->id != renderID) co_return;
    // The id can still match when a translation was changed without starting a load. The data
    // prepared here would then be for the wrong pair, so the load runs again with the current one.
    if (m_model.bibleTranslation() != translation || m_model.headerBibleTranslation() != header) {
        co_await beginInitialSermonDataLoad();
        co_return;
    }
    // Safe for the member only at this point, where the token is known to belong to this load.
    m_loadingTask.reset();

    if (error) {
        bool cancelled = false;
        try {
            // Rethrown only to tell a cancellation from a real failure by its type; both were
            // stored in the same way.
            std::rethrow_exception(error);
        } catch (const PreparationCancelled&) {
            cancelled = true;
        } catch (...) {
        }
        if (cancelled) {
            m_model.setSermonLoadingState(SermonLoadingState::cancelled());
            finishTiming(renderID, QStringLiteral("cancelled"));
            co_return;
        }
        m_model.setSermonLoadingState(SermonLoadingState::failed(errorText(error)));
        finishTiming(renderID, QStringLiteral("failed"));
    } else {
        std::vector<BibleQuickBook> books;
        if (m_services.dataService) {
            try {
                books = m_services.dataService->bibleQuickBooks(m_model.bibleTranslation());
            } catch (...) {
                // The picker then simply has no books.
            }
        }
        // An empty list is published too, so a failed lookup does not leave the books of an
        // earlier translation in the picker.
        m_model.setBibleQuickBooks(books);
        const BibleTestament testament =
            SermonQuickPick::offeredTestament(m_model.bibleTranslation(), m_model.selectedBibleQuickTestament());
        if (testament != m_model.selectedBibleQuickTestament()) m_model.setSelectedBibleQuickTestament(testament);
        // Reads the testament back from the model after the possible correction, so that category
        // and testament fit each other.
        m_model.setSelectedBibleQuickCategory(firstCategory(m_model.selectedBibleQuickTestament()));
        m_model.setSermonLoadingState(SermonLoadingState::ready(unavailable));
        // Runs once the state is ready, as the header verse can change with the newly prepared
        // translation.
        m_model.refreshHeaderBibleVerseTranslation();
    }
    // The load may end in the middle of another operation, whose status must not be overwritten.
    if (!m_model.isBusy() && !m_model.templateRecoveryRequired())
        if (auto message = m_model.sermonLoadingState().statusMessage()) m_model.setStatus(*message);
}

// Also usable with no load running: the token is then absent and just the request and the state
// are changed.
void SermonMaterialActions::cancelInitialSermonDataLoad() {
    if (const auto id = m_model.sermonInitialLoadRenderRequest()) finishTiming(*id, QStringLiteral("cancelled"));
    m_model.setSermonInitialLoadRenderRequest(std::nullopt);
    if (m_loadingTask) {
        m_loadingTask->cancel();
        m_loadingTask.reset();
    }
    m_model.setSermonLoadingState(SermonLoadingState::cancelled());
}

void SermonMaterialActions::selectBibleTranslation(BibleTranslation translation) {
    const auto offered = offeredTranslations();
    // An unoffered or unchanged translation returns without a status message, and the current
    // picks and preview are kept.
    if (std::find(offered.begin(), offered.end(), translation) == offered.end()) return;
    if (translation == m_model.bibleTranslation()) return;
    m_model.setBibleTranslation(translation);
    m_model.defaults().set(QStringLiteral("Quillmere.selectedBibleTranslation"), PlistValue(rawValue(translation)));

    const BibleTestament testament = SermonQuickPick::offeredTestament(translation, m_model.selectedBibleQuickTestament());
    // The testament is corrected before the category, which is derived from it.
    if (testament != m_model.selectedBibleQuickTestament()) m_model.setSelectedBibleQuickTestament(testament);
    m_model.setSelectedBibleQuickCategory(firstCategory(testament));
    m_model.setSelectedBibleQuickBookID(std::nullopt);
    m_model.setSelectedBibleQuickChapters({});
    m_model.setSelectedBibleQuickVerseRanges({});
    // The picker stays empty until the reload succeeds, so no book of the old translation can be
    // chosen meanwhile.
    m_model.setBibleQuickBooks({});

    m_pendingReload.emplace(beginInitialSermonDataLoad());

    // Text, verse number ranges and notices describe one rendering and are cleared together.
    if (m_model.sermonPreviewKind() == SermonMaterialKind::bible) {
        m_model.setSermonPreviewKind(std::nullopt);
        m_model.setSermonPreviewText(QString());
        m_model.setSermonPreviewBibleVerseNumberRanges({});
        m_model.setSermonPreviewBibleContentQualityNotices({});
    }
    m_model.setStatus(QStringLiteral("성경 번역본을 ") + rawValue(translation) + QStringLiteral("으로 선택했습니다."));
}

void SermonMaterialActions::dismissSermonPreview() {
    // The id is read before the preview is cleared, so the timing ends under the preview being
    // closed.
    finishTiming(m_model.sermonPreviewScrollRequest(), QStringLiteral("cancelled"));
    clearPreview();
    m_model.setStatus(QStringLiteral("미리보기를 닫았습니다."));
}

// Renders the current Bible selection again with the new settings. Previews of other kinds are
// left untouched, without a message.
void SermonMaterialActions::refreshVisibleBiblePreviewAfterDisplaySettingChange() {
    if (m_model.sermonPreviewKind() != SermonMaterialKind::bible) return;
    try {
        // Rendering comes before the setters, so an exception cannot leave new text beside old
        // ranges.
        const RenderedBibleText material = sermonMaterial(SermonMaterialKind::bible);
        m_model.setSermonPreviewText(material.text);
        m_model.setSermonPreviewBibleVerseNumberRanges(material.verseNumberRanges);
        m_model.setSermonPreviewBibleContentQualityNotices(material.qualityNotices);
        m_model.setStatus(QStringLiteral("변경한 성경 본문 배치를 미리보기에 반영했습니다."));
    } catch (...) {
        // The old text would no longer match the chosen layout, so it is removed rather than kept.
        m_model.setSermonPreviewKind(std::nullopt);
        m_model.setSermonPreviewText(QString());
        m_model.setSermonPreviewBibleVerseNumberRanges({});
        m_model.setSermonPreviewBibleContentQualityNotices({});
        m_model.setStatus(QStringLiteral("성경 본문 배치가 바뀌어 기존 미리보기를 비웠습니다."));
    }
}

}  // namespace qm
