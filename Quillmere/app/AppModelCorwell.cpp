// The Corwell actions of the model: search by number, words or meaning, the number grid,
// the current quotation and its citation, and copying or inserting it. A search remembers
// the generation it began with and writes nothing once a newer search, a grid choice or a
// cancel has renewed it; that is checked after every await.
#include "app/AppModel.h"

#include "ai/AIConnectionFailure.h"
#include "ai/AIRequestActivity.h"
#include "ai/AIRequestActivitySpan.h"
#include "ai/AIRequestCancelled.h"
#include "ai/AITextService.h"
#include "ai/KeychainError.h"
#include "ai/OpenAIFailure.h"
#include "corwell/CorwellCitationFormatter.h"
#include "corwell/CorwellMeaningSearch.h"
#include "corwell/CorwellQuotationSelection.h"
#include "corwell/CorwellSearchRouting.h"
#include "corwell/CorwellSermonError.h"
#include "corwell/CorwellSermonNumberQuery.h"
#include "foundation/Async.h"
#include "foundation/Text.h"
#include "platform/Clock.h"
#include <QPointer>
#include <algorithm>

namespace qm {

namespace {

// Upper bound both for a typed sermon number and for the last block of the number grid.
constexpr int64_t kCorwellSermonCount = 150;
constexpr int64_t kCorwellLiteralSearchLimit = 80;

// The pointer must hold an exception, since rethrowing a null one is undefined. The specific
// handlers stand before std::exception so that their own descriptions win over a plain what().
QString corwellActionErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CorwellSermonError& e) {
        return e.description();
    } catch (const CorwellMeaningSearch::Failure& e) {
        return e.description();
    } catch (const AIConnectionFailure& e) {
        return e.errorDescription();
    } catch (const OpenAIFailure& e) {
        return e.errorDescription();
    } catch (const KeychainError& e) {
        return e.errorDescription();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("알 수 없는 오류가 발생했습니다.");
    }
}

// Cancellation arrives as either of two types, from the sermon side or from the AI side. Whatever
// else is thrown counts as a failure to be shown.
bool isCorwellActionCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CorwellCancelled&) {
        return true;
    } catch (const AIRequestCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The clock the shared AI indicator counts in.
const Clock& corwellActionClock() {
    // Created on the first call and kept until the program ends, so the reference stays valid for
    // an activity span of any length.
    static const std::unique_ptr<Clock> clock = makeSystemClock();
    return *clock;
}

// One model request of the meaning search, through the one AI front end.
Task<QString> corwellMeaningGenerateOnce(std::shared_ptr<AITextService> ai, QString text, QString instruction,
                                         AIRequestConfiguration configuration, std::optional<QString> apiKey,
                                         CancellationToken cancellation) {
    // An absent service is reported as a missing key, so it reaches the user through the same
    // error path as other failures of the meaning search.
    if (!ai) throw OpenAIFailure(OpenAIFailure::missingKey);
    co_return co_await ai->rewrite(std::move(text), std::move(instruction), std::move(configuration), std::move(apiKey),
                                   std::move(cancellation));
}

}  // namespace

// --- derived values ---

const CorwellSermon* AppModel::selectedCorwellSermon() const {
    // Null has three causes: nothing selected, no collection loaded, or a number the collection
    // does not hold. Callers test for null and need not tell these apart.
    if (!selectedCorwellSermonNumber() || !corwellService) return nullptr;
    return corwellService->sermon(*selectedCorwellSermonNumber());
}

// An empty string means that there is nothing to quote, either because no sermon is selected or
// because the quote is blank. Copying and inserting rely on that, so a citation is not returned
// here without its quote.
QString AppModel::corwellQuotationText() const {
    const CorwellSermon* sermon = selectedCorwellSermon();
    if (!sermon) return {};
    const QString quote = text::trimmedWhitespaceAndNewlines(corwellQuoteText());
    if (quote.isEmpty()) return {};
    return quote + u'\n' +
           CorwellCitationFormatter::citation(*sermon, selectedCorwellPageNumber(), corwellCitationPreferences());
}

// The preview is filled by refreshCorwellCitationPreview, so that must run after a selection
// changes for this answer to be current.
bool AppModel::isCorwellQuotationReady() const {
    return corwellService && selectedCorwellSermonNumber() && !corwellCitationPreview().isEmpty();
}

QString AppModel::corwellFullCopyText() const {
    const CorwellSermon* sermon = selectedCorwellSermon();
    if (!sermon) return {};
    // No page is passed, because the citation stands for the whole sermon and not for the selected
    // page.
    return sermon->readingHeader() + QStringLiteral("\n\n") + sermon->fullText + u'\n' +
           CorwellCitationFormatter::citation(*sermon, std::nullopt, corwellCitationPreferences());
}

std::vector<const CorwellSermon*> AppModel::corwellQuickSermons() const {
    const int64_t start = selectedCorwellQuickRangeStart();
    // A block spans 30 numbers: start 31 ends at 60, and start 121 gives 150, which the cap also
    // allows.
    const int64_t end = std::min(start + 29, kCorwellSermonCount);
    std::vector<const CorwellSermon*> block;
    for (const CorwellSermon& s : corwellSermons())
        if (s.number >= start && s.number <= end) block.push_back(&s);
    // Sorts the pointers, so the model's own list keeps its order.
    std::stable_sort(block.begin(), block.end(),
                     [](const CorwellSermon* a, const CorwellSermon* b) { return a->number < b->number; });
    return block;
}

// --- searching ---

Task<void> AppModel::searchCorwellSermons() {
    if (isBusy() || !hasVantorPack()) co_return;
    // Text that reads as a number takes the number path, and the range check is left to
    // searchCorwellSermonNumber.
    if (CorwellSermonNumberQuery::parse(corwellSearchQuery())) {
        co_await findCorwellSermonNumber();
        co_return;
    }
    // Must come before the generation is read: cancelling renews it, so the other order would make
    // this search look outdated at its first check.
    cancelCorwellSearch();
    const QUuid generation = corwellSearchGeneration;
    // Copied before the first wait, so typing in the search field meanwhile does not alter what is
    // searched or reported.
    const QString query = text::trimmedWhitespaceAndNewlines(corwellSearchQuery());
    setCorwellSearchMode(CorwellSearchMode::content);
    const QPointer<AppModel> self(this);   // the model may be gone when a wait ends
    if (!corwellService) co_await prepareCorwellSermons();
    // The pointer to the model is tested first, since reading the generation of a destroyed model
    // would be invalid. The service is tested again because loading may have ended without one.
    if (!self || corwellSearchGeneration != generation || !corwellService) co_return;
    // A blank query is turned away after the load, so it still brings the collection in and clears
    // earlier results.
    if (query.isEmpty()) {
        setCorwellSearchResults({});
        setStatus(CorwellSermonError::emptySearch().description());
        co_return;
    }

    setCorwellIsLoading(true);
    setCorwellLoadingMessage(QStringLiteral("‘") + query + QStringLiteral("’가 나오는 설교를 찾고 있습니다…"));
    const auto token = std::make_shared<CancellationToken>();
    // The model and the worker share this token, which is how cancelCorwellSearch reaches a search
    // running on the pool.
    corwellSearchTask = token;
    std::shared_ptr<const CorwellSermonService> service = corwellService;
    // Holds the service, the query and the token by value and not the model, so the worker can
    // finish after the model is gone.
    auto work = [service, query, token] { return service->search(query, kCorwellLiteralSearchLimit, token.get()); };
    std::vector<CorwellSearchResult> results;
    std::exception_ptr error;
    try {
        results = co_await runDetached(std::move(work));
    } catch (...) {
        // Kept for later, so that the check below comes first and an outdated failure writes
        // nothing to the model.
        error = std::current_exception();
    }
    // An outdated search leaves the task and the loading flag alone, because by now they may
    // belong to a newer one.
    if (!self || corwellSearchGeneration != generation) co_return;
    corwellSearchTask.reset();
    setCorwellIsLoading(false);
    if (error) {
        // A cancelled search drops its progress line but keeps the earlier results, whereas a
        // failure empties them and shows its text both in the message and in the status.
        if (isCorwellActionCancellation(error)) {
            setCorwellLoadingMessage(std::nullopt);
        } else {
            const QString text = corwellActionErrorText(error);
            setCorwellSearchResults({});
            setCorwellLoadingMessage(text);
            setStatus(text);
        }
        co_return;
    }
    // A meaning search refused for a busy model would leave the progress line standing: the
    // literal results are shown instead, as if no hand-over had been asked for.
    if (CorwellSearchRouting::needsAI(query, results) && !isBusy()) {
        // The hand-over renews the generation and takes the results as its fallback, so this
        // search must write nothing more afterwards. Passing the query keeps the field from being
        // read again.
        co_await searchCorwellByMeaning(std::move(results), true, query);
        co_return;
    }
    // Counted before the move, which leaves the vector in an unspecified state.
    const auto count = static_cast<qsizetype>(results.size());
    setCorwellSearchResults(std::move(results));
    setCorwellSearchCompletedQuery(query);
    setCorwellLoadingMessage(std::nullopt);
    setStatus(count > 0 ? QStringLiteral("코웰 설교 본문에서 %1개의 결과를 찾았습니다.").arg(count)
                        : QStringLiteral("‘") + query + QStringLiteral("’와 일치하는 코웰 설교 본문을 찾지 못했습니다."));
}

Task<void> AppModel::findCorwellSermonNumber() {
    if (isBusy() || !hasVantorPack()) co_return;
    cancelCorwellSearch();
    const QUuid generation = corwellSearchGeneration;
    // The number is parsed from the field again after the load, so a field edited meanwhile would
    // pick a different sermon. The comparison ends such a request silently.
    const QString asked = corwellSearchQuery();
    const QPointer<AppModel> self(this);
    if (!corwellService) co_await prepareCorwellSermons();
    if (!self || corwellSearchGeneration != generation || corwellSearchQuery() != asked) co_return;
    if (corwellService) searchCorwellSermonNumber();
}

void AppModel::searchCorwellSermonNumber() {
    if (isBusy()) return;
    const std::optional<int64_t> number = CorwellSermonNumberQuery::parse(corwellSearchQuery());
    // Both ends are inclusive: 1 and 150 pass, while 0, 151 and text that is not a number get the
    // same hint.
    if (!number || *number < 1 || *number > kCorwellSermonCount) {
        setStatus(QStringLiteral("1~150 사이의 설교 번호를 입력해 주세요. 예: 1, 1편, 1번 또는 제1편"));
        return;
    }
    // Selecting also cancels a running search and moves the grid to the block of this number.
    if (corwellService && corwellService->sermon(*number)) selectCorwellQuickSermon(*number);
    else setStatus(CorwellSermonError::unavailable().description());
}

Task<void> AppModel::searchCorwellByMeaning(std::vector<CorwellSearchResult> fallbackResults, bool automatic,
                                            std::optional<QString> requestedQuery) {
    if (isBusy() || !hasVantorPack()) co_return;
    // Just a direct call is checked for a number. A query handed over by the word search has
    // passed that check already and is taken as it is.
    if (!requestedQuery && CorwellSermonNumberQuery::parse(corwellSearchQuery())) {
        co_await findCorwellSermonNumber();
        co_return;
    }
    // Also outdates the word search that handed over, if there was one, since both share the same
    // generation.
    cancelCorwellSearch();
    const QUuid generation = corwellSearchGeneration;
    const QString query = text::trimmedWhitespaceAndNewlines(requestedQuery.value_or(corwellSearchQuery()));
    setCorwellSearchMode(CorwellSearchMode::meaning);
    // Earlier hits are cleared before the wait, so they do not stand under the new query. Those of
    // an automatic hand-over survive in fallbackResults.
    setCorwellSearchResults({});
    const QPointer<AppModel> self(this);
    if (!corwellService) co_await prepareCorwellSermons();
    if (!self || corwellSearchGeneration != generation || !corwellService) co_return;
    if (query.isEmpty()) co_return;
    // The generation is passed on, not read anew, so the next step still notices a search that
    // replaced this one.
    co_await runCorwellMeaningSearch(std::move(fallbackResults), automatic, query, generation);
}

Task<void> AppModel::runCorwellMeaningSearch(std::vector<CorwellSearchResult> fallbackResults, bool automatic,
                                             QString query, QUuid generation) {
    AIRequestConfiguration configuration;
    std::optional<QString> apiKey;
    std::exception_ptr startError;
    const QPointer<AppModel> self(this);
    // The configuration and the key are obtained together, so a failure of either is reported as a
    // search that could not start, before the indicator or the progress line appears.
    try {
        configuration = aiRequestConfiguration();
        apiKey = co_await aiAPIKeyForRequest();
    } catch (...) {
        startError = std::current_exception();
    }
    // Reading the key waited: the model may be gone, or a newer search begun meanwhile.
    if (!self || corwellSearchGeneration != generation) co_return;
    if (startError) {
        const QString text = corwellActionErrorText(startError);
        setCorwellIsLoading(false);
        // An automatic search has literal hits to fall back on. One asked for directly shows the
        // reason alone.
        if (automatic) showCorwellLiteralFallback(fallbackResults, query, text);
        else setCorwellLoadingMessage(QStringLiteral("의미 검색을 시작하지 못했습니다. 설정의 AI 연결을 확인해 주세요. ") + text);
        co_return;
    }

    // The indicator counts the whole search, a stale or cancelled one too, and ends with it
    // however it ends.
    std::optional<AIRequestActivitySpan> activity;
    activity.emplace(AIRequestActivity::shared(), corwellActionClock());
    setCorwellIsLoading(true);
    setCorwellLoadingMessage(QStringLiteral("AI가 질문의 뜻과 앞뒤 문맥을 살펴 인용할 문장을 찾고 있습니다…"));
    const auto token = std::make_shared<CancellationToken>();
    corwellSearchTask = token;
    // Captures copies and not the model, so requests can go on without it. The key and
    // configuration are copied again for each call, which lets the search generate more than once.
    CorwellMeaningSearch::Generate generate = [ai = m_services.aiTextService, configuration, apiKey,
                                               cancel = *token](QString text, QString instruction) {
        return corwellMeaningGenerateOnce(ai, std::move(text), std::move(instruction), configuration, apiKey, cancel);
    };
    std::vector<CorwellSearchResult> results;
    std::exception_ptr error;
    try {
        results = co_await CorwellMeaningSearch::search(query, corwellService, std::move(generate), *token);
    } catch (...) {
        error = std::current_exception();
    }
    // Ended by hand ahead of the check below, so the indicator stops as soon as the search does
    // and not when the coroutine is destroyed.
    activity.reset();
    if (!self || corwellSearchGeneration != generation) co_return;
    corwellSearchTask.reset();
    setCorwellIsLoading(false);
    if (error) {
        // Cancellation is tested before the fallback, so an automatic search that was cancelled
        // does not present literal hits as if the AI had failed.
        if (isCorwellActionCancellation(error)) setCorwellLoadingMessage(std::nullopt);
        else if (automatic) showCorwellLiteralFallback(fallbackResults, query, corwellActionErrorText(error));
        else setCorwellLoadingMessage(corwellActionErrorText(error));
        co_return;
    }
    const auto count = static_cast<qsizetype>(results.size());
    setCorwellSearchResults(std::move(results));
    // Set once results are in place, while cancelCorwellSearch clears it, so a value here belongs
    // to a finished search.
    setCorwellSearchCompletedQuery(query);
    setCorwellLoadingMessage(std::nullopt);
    setCorwellSearchNotice(QStringLiteral("AI가 저장된 설교 본문에서 고른 문장입니다. 앞뒤 문맥과 출처를 확인해 주세요."));
    setStatus(QStringLiteral("코웰 설교에서 인용할 문장 %1개를 찾았습니다.").arg(count));
}

// Returns the mode to content because the hits shown are word matches. The error goes into the
// notice and the progress line is cleared, so the failure stays visible beside the results, even
// when there are none.
void AppModel::showCorwellLiteralFallback(const std::vector<CorwellSearchResult>& results, const QString& query,
                                          const QString& errorText) {
    setCorwellSearchMode(CorwellSearchMode::content);
    setCorwellSearchResults(results);
    setCorwellSearchCompletedQuery(query);
    setCorwellLoadingMessage(std::nullopt);
    setCorwellSearchNotice(QStringLiteral("AI 검색을 완료하지 못해 입력한 단어와 일치하는 결과만 표시합니다. "
                                          "설정의 AI 연결을 확인하거나 다시 검색해 주세요. ") +
                           errorText);
    setStatus(QStringLiteral("일치하는 본문 %1개 · AI 검색 미완료").arg(static_cast<qsizetype>(results.size())));
}

// The token stops work already under way. Renewing the generation covers the waits that have no
// token, such as loading the collection or reading the key, whose callers find themselves outdated
// on return. Calling this with no search running is harmless, but it still clears the completed
// query and the notice.
void AppModel::cancelCorwellSearch() {
    if (corwellSearchTask) corwellSearchTask->cancel();
    corwellSearchTask.reset();
    corwellSearchGeneration = QUuid::createUuid();
    setCorwellSearchCompletedQuery(std::nullopt);
    setCorwellSearchNotice(std::nullopt);
    // A collection load in progress keeps its flag and message.
    if (corwellService) {
        setCorwellIsLoading(false);
        setCorwellLoadingMessage(std::nullopt);
    }
}

void AppModel::resetCorwellSearch() {
    if (isBusy()) return;
    // Comes first, so that a search still running cannot refill the fields emptied below.
    cancelCorwellSearch();
    setCorwellSearchQuery(QString());
    setCorwellSearchResults({});
    setCorwellSearchMode(CorwellSearchMode::number);
    setSelectedCorwellQuickRangeStart(1);
    setSelectedCorwellSermonNumber(std::nullopt);
    setSelectedCorwellPageNumber(std::nullopt);
    setCorwellReadingFocus(std::nullopt);
    setCorwellQuoteText(QString());
    setCorwellCitationPreview(QString());
    // The preview is shared with other kinds of material, so it is emptied just when it shows a
    // Corwell sermon.
    if (sermonPreviewKind() == SermonMaterialKind::corwell) {
        setSermonPreviewKind(std::nullopt);
        setSermonPreviewText(QString());
    }
    // A fresh identifier makes this request differ from the one before, even if the text is
    // unchanged.
    setSermonPreviewScrollRequest(QUuid::createUuid());
    setStatus(QStringLiteral("코웰 설교 번호를 선택해 주세요."));
}

// --- the grid and the selection ---

void AppModel::selectCorwellQuickRange(int64_t start) {
    if (isBusy()) return;
    // Accepts the starts of the five blocks of 30 and ignores other values, which keeps the grid
    // aligned with the formula in selectCorwellQuickSermon.
    if (start != 1 && start != 31 && start != 61 && start != 91 && start != 121) return;
    cancelCorwellSearch();
    setCorwellSearchMode(CorwellSearchMode::number);
    setSelectedCorwellQuickRangeStart(start);
}

void AppModel::selectCorwellQuickSermon(int64_t number) {
    // The number is checked before anything is cancelled, so an unknown one leaves a running
    // search and the selection untouched.
    if (isBusy() || !corwellService || !corwellService->sermon(number)) return;
    cancelCorwellSearch();
    setCorwellSearchMode(CorwellSearchMode::number);
    // Integer division finds the first number of the block: 30 gives 29 / 30 = 0 and so 1, 31
    // gives 31, and 150 gives 149 / 30 = 4 and so 121.
    setSelectedCorwellQuickRangeStart((number - 1) / 30 * 30 + 1);
    selectCorwellSermon(number);
}

// Neither checks for a busy model nor cancels a search; selectCorwellQuickSermon does both before
// calling it.
void AppModel::selectCorwellSermon(int64_t number) {
    const CorwellSermon* sermon = corwellService ? corwellService->sermon(number) : nullptr;
    if (!sermon) return;
    setSelectedCorwellSermonNumber(sermon->number);
    setSelectedCorwellPageNumber(std::nullopt);
    setCorwellReadingFocus(std::nullopt);
    setCorwellQuoteText(sermon->fullText);
    // Must follow the setters above, because the preview is built from the selected number, page
    // and quote text.
    refreshCorwellCitationPreview(true);
    setStatus(QStringLiteral("코웰 설교 %1번을 선택했습니다. 미리보기에서 전체 내용을 확인하세요.").arg(sermon->number));
}

bool AppModel::prepareCorwellSearchQuotation(const CorwellSearchResult& result, bool includeBefore, bool includeAfter) {
    if (isBusy()) return false;
    const CorwellSermon* sermon = hasVantorPack() && corwellService ? corwellService->sermon(result.sermonNumber) : nullptr;
    // The quotation is resolved against the stored sermon, so a hit that cannot be matched to it
    // yields nothing.
    const std::optional<CorwellQuotationSelection> selection =
        sermon ? CorwellQuotationSelection::resolve(result, *sermon, includeBefore, includeAfter) : std::nullopt;
    if (!selection) {
        setStatus(QStringLiteral("인용할 문장을 저장된 설교 본문에서 확인하지 못했습니다. 다시 검색해 주세요."));
        // Nothing has been written to the selection yet, so the previous quotation remains after a
        // refusal.
        return false;
    }
    setSelectedCorwellSermonNumber(result.sermonNumber);
    setSelectedCorwellPageNumber(selection->page);
    // A selection without a reading range clears the focus, so that of an earlier quotation does
    // not linger.
    setCorwellReadingFocus(selection->readingRange ? std::optional(CorwellReadingFocus::fresh(*selection->readingRange))
                                                   : std::nullopt);
    setCorwellQuoteText(selection->text);
    refreshCorwellCitationPreview(false);
    return true;
}

void AppModel::refreshCorwellCitationPreview(bool requestScroll) {
    const CorwellSermon* sermon = selectedCorwellSermon();
    if (!sermon) {
        // An empty citation also makes isCorwellQuotationReady false.
        setCorwellCitationPreview(QString());
        if (sermonPreviewKind() == SermonMaterialKind::corwell) dismissSermonPreview();
        return;
    }
    setCorwellCitationPreview(
        CorwellCitationFormatter::citation(*sermon, selectedCorwellPageNumber(), corwellCitationPreferences()));
    // The citation above is kept current for whichever material is chosen, but the shared preview
    // is taken over for Corwell alone.
    if (sermonMaterialKind() != SermonMaterialKind::corwell) return;
    setSermonPreviewKind(SermonMaterialKind::corwell);
    setSermonPreviewText(corwellQuotationText());
    // Verse ranges and notices left from a Bible preview would refer to text that is no longer
    // shown.
    setSermonPreviewBibleVerseNumberRanges({});
    setSermonPreviewBibleContentQualityNotices({});
    if (requestScroll) setSermonPreviewScrollRequest(QUuid::createUuid());
}

// --- output ---

void AppModel::copyCorwellQuotation() {
    if (isBusy()) return;
    const QString text = corwellQuotationText();
    // Covers a missing selection and a blank quote alike and stays silent, whereas inserting
    // reports a missing selection.
    if (text.isEmpty()) return;
    setStatus(writeToClipboard(text, {}) ? QStringLiteral("코웰 설교 인용문과 출처를 복사했습니다.")
                                         : QStringLiteral("코웰 설교 인용문과 출처를 복사하지 못했습니다."));
}

Task<void> AppModel::insertCorwellQuotation() {
    if (isBusy()) co_return;
    // Built before the wait and held by the coroutine, so a later change of selection does not
    // alter what is inserted.
    const QString text = corwellQuotationText();
    if (text.isEmpty()) {
        setStatus(CorwellSermonError::missingSelection().description());
        co_return;
    }
    co_await m_sermonActions->insertion().insertStyledTextIntoScrivel(text, SermonMaterialKind::corwell,
                                                                     QStringLiteral("코웰 설교 인용"), {});
}

Task<void> AppModel::insertCorwellCitationOnly() {
    if (isBusy()) co_return;
    const CorwellSermon* sermon = selectedCorwellSermon();
    // Needs a selected sermon but no quote text, so the source can be inserted even when the quote
    // is blank.
    const QString citation =
        sermon ? CorwellCitationFormatter::citation(*sermon, selectedCorwellPageNumber(), corwellCitationPreferences())
               : QString();
    if (citation.isEmpty()) {
        setStatus(CorwellSermonError::missingSelection().description());
        co_return;
    }
    co_await m_sermonActions->insertion().insertStyledTextIntoScrivel(citation, SermonMaterialKind::corwell,
                                                                     QStringLiteral("코웰 설교 출처"), {});
}

void AppModel::copyCorwellFullSermon() {
    if (isBusy()) return;
    // Takes the stored full text, so neither an edited quote nor the selected page affects the
    // copy.
    const QString text = corwellFullCopyText();
    if (text.isEmpty()) return;
    setStatus(writeToClipboard(text, {}) ? QStringLiteral("코웰 설교의 제목·본문·해설·전체 내용과 출처를 복사했습니다.")
                                         : QStringLiteral("코웰 설교 전체를 복사하지 못했습니다."));
}

}  // namespace qm
