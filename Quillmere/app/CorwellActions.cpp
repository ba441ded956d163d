// The Corwell actions of the model: search by number, words or meaning, the number grid,
// the current quotation and its citation, and copying or inserting it. A search remembers
// the generation it began with and writes nothing once a newer search, a grid choice or a
// cancel has renewed it; that is checked after every await.
#include "app/CorwellActions.h"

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
#include "foundation/FallbackText.h"
#include "foundation/Text.h"
#include "platform/Clock.h"
#include <QPointer>
#include <algorithm>

namespace qm {

namespace {

// The highest sermon number accepted and the end of the last grid block. The range hint in
// searchCorwellSermonNumber and the block starts in selectCorwellQuickRange spell the same extent
// out by hand, so they must change with it.
constexpr int64_t kCorwellSermonCount = 150;
constexpr int64_t kCorwellLiteralSearchLimit = 80;

// An exception_ptr can only be examined by rethrowing it, so the matching handler chooses the
// text. Handlers are tried in order: the named types stand before std::exception so that their own
// descriptions win over what().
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
        return unknownErrorText();
    }
}

// Callers ask this before they ask for an error text, so that a cancelled search just clears its
// progress line and is not shown as a failure.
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
    // Made on first use and kept until the program ends, so the reference stays valid for an
    // activity span that lives across waits.
    static const std::unique_ptr<Clock> clock = makeSystemClock();
    return *clock;
}

// One model request of the meaning search, through the one AI front end.
Task<QString> corwellMeaningGenerateOnce(std::shared_ptr<AITextService> ai, QString text, QString instruction,
                                         AIRequestConfiguration configuration, std::optional<QString> apiKey,
                                         CancellationToken cancellation) {
    // An absent AI service is told as a missing key. The throw happens inside the coroutine, so it
    // reaches the code that awaits the task.
    if (!ai) throw OpenAIFailure(OpenAIFailure::missingKey);
    co_return co_await ai->rewrite(std::move(text), std::move(instruction), std::move(configuration), std::move(apiKey),
                                   std::move(cancellation));
}

}  // namespace

// --- derived values ---

const CorwellSermon* CorwellActions::selectedCorwellSermon() const {
    // The model keeps the number and the sermon is looked up afresh at each call, so no sermon
    // pointer has to be held across a wait.
    if (!m_model.selectedCorwellSermonNumber() || !m_model.corwellService) return nullptr;
    return m_model.corwellService->sermon(*m_model.selectedCorwellSermonNumber());
}

// The citation is given no page, even when one is selected, because the text is the whole sermon.
// An empty return means that no sermon is selected.
QString CorwellActions::corwellFullCopyText() const {
    const CorwellSermon* sermon = selectedCorwellSermon();
    if (!sermon) return {};
    return sermon->readingHeader() + QStringLiteral("\n\n") + sermon->fullText + u'\n' +
           CorwellCitationFormatter::citation(*sermon, std::nullopt, m_model.corwellCitationPreferences());
}

// The block is 30 numbers with both ends included: a start of 31 gives 31 to 60, and 121 gives 121
// to 150. The result holds addresses of elements of corwellSermons(), not copies, so it must not
// outlive that list.
std::vector<const CorwellSermon*> CorwellActions::corwellQuickSermons() const {
    const int64_t start = m_model.selectedCorwellQuickRangeStart();
    const int64_t end = std::min(start + 29, kCorwellSermonCount);
    std::vector<const CorwellSermon*> block;
    for (const CorwellSermon& s : m_model.corwellSermons())
        if (s.number >= start && s.number <= end) block.push_back(&s);
    // The order of the collection is not relied on. Sorting stably keeps entries with the same
    // number in the order they were found.
    std::stable_sort(block.begin(), block.end(),
                     [](const CorwellSermon* a, const CorwellSermon* b) { return a->number < b->number; });
    return block;
}

// --- searching ---

Task<void> CorwellActions::searchCorwellSermons() {
    if (m_model.isBusy() || !m_model.hasVantorPack()) co_return;
    // Routed before anything is cancelled or changed, because the number path does its own
    // cancelling and loading.
    if (CorwellSermonNumberQuery::parse(m_model.corwellSearchQuery())) {
        co_await findCorwellSermonNumber();
        co_return;
    }
    // Cancelling renews the generation, so it must come before the generation is remembered. The
    // other way round, this search would count as stale at its first check and show nothing.
    cancelCorwellSearch();
    const QUuid generation = m_model.corwellSearchGeneration;
    const QString query = text::trimmedWhitespaceAndNewlines(m_model.corwellSearchQuery());
    m_model.setCorwellSearchMode(CorwellSearchMode::content);
    const QPointer<AppModel> self(&m_model);  // the model may be gone when a wait ends
    if (!m_model.corwellService) co_await m_model.vantorPacks().prepareCorwellSermons();
    // self is tested first because the other two tests reach through m_model, which may be gone. A
    // service still null after the wait means that no collection was loaded, and the search ends
    // without a message of its own.
    if (!self || m_model.corwellSearchGeneration != generation || !m_model.corwellService) co_return;
    // Tested after trimming, so a query of blanks counts as empty. By now the mode has changed and
    // the collection is loaded; only the old results are cleared.
    if (query.isEmpty()) {
        m_model.setCorwellSearchResults({});
        m_model.setStatus(CorwellSermonError::emptySearch().description());
        co_return;
    }

    m_model.setCorwellIsLoading(true);
    m_model.setCorwellLoadingMessage(QStringLiteral("‘") + query + QStringLiteral("’가 나오는 설교를 찾고 있습니다…"));
    // Shared by the model, so that cancelCorwellSearch can reach it, and by the work, which passes
    // on a raw pointer. The work's own share keeps that pointer valid after the model has dropped
    // its token.
    const auto token = std::make_shared<CancellationToken>();
    m_model.corwellSearchTask = token;
    // A share of its own keeps the collection alive for the detached work, even if the model
    // replaces or drops its service meanwhile.
    std::shared_ptr<const CorwellSermonService> service = m_model.corwellService;
    auto work = [service, query, token] { return service->search(query, kCorwellLiteralSearchLimit, token.get()); };
    std::vector<CorwellSearchResult> results;
    std::exception_ptr error;
    try {
        results = co_await runDetached(std::move(work));
    } catch (...) {
        // The failure is set aside instead of being handled here, because the stale check must
        // come first for a failure just as for a result.
        error = std::current_exception();
    }
    // Must stand before the reset of corwellSearchTask: once a newer search has begun, that member
    // holds the newer token, and dropping it would leave that search beyond the reach of a cancel.
    if (!self || m_model.corwellSearchGeneration != generation) co_return;
    m_model.corwellSearchTask.reset();
    m_model.setCorwellIsLoading(false);
    if (error) {
        // A cancel through cancelCorwellSearch has renewed the generation and left at the check
        // above. This branch serves a cancellation that arrives while the generation is still
        // current.
        if (isCorwellActionCancellation(error)) {
            m_model.setCorwellLoadingMessage(std::nullopt);
        } else {
            const QString text = corwellActionErrorText(error);
            m_model.setCorwellSearchResults({});
            m_model.setCorwellLoadingMessage(text);
            m_model.setStatus(text);
        }
        co_return;
    }
    // A meaning search refused for a busy model would leave the progress line standing: the
    // literal results are shown instead, as if no hand-over had been asked for.
    if (CorwellSearchRouting::needsAI(query, results) && !m_model.isBusy()) {
        // The literal results go along as the fallback and the query is passed explicitly, so a
        // later edit of the search field does not alter what is searched. The callee renews the
        // generation, so nothing may be written here after the wait.
        co_await searchCorwellByMeaning(std::move(results), true, query);
        co_return;
    }
    // Counted before the move, which leaves the vector without dependable contents.
    const auto count = static_cast<qsizetype>(results.size());
    m_model.setCorwellSearchResults(std::move(results));
    m_model.setCorwellSearchCompletedQuery(query);
    m_model.setCorwellLoadingMessage(std::nullopt);
    m_model.setStatus(count > 0 ? QStringLiteral("코웰 설교 본문에서 %1개의 결과를 찾았습니다.").arg(count)
                                : QStringLiteral("‘") + query + QStringLiteral("’와 일치하는 코웰 설교 본문을 찾지 못했습니다."));
}

Task<void> CorwellActions::findCorwellSermonNumber() {
    if (m_model.isBusy() || !m_model.hasVantorPack()) co_return;
    cancelCorwellSearch();
    const QUuid generation = m_model.corwellSearchGeneration;
    // The number is parsed again from the search field after the load, so the field must still
    // read the same. If 12 became 123 during the wait, the search ends instead of opening a sermon
    // that was not asked for.
    const QString asked = m_model.corwellSearchQuery();
    const QPointer<AppModel> self(&m_model);
    if (!m_model.corwellService) co_await m_model.vantorPacks().prepareCorwellSermons();
    if (!self || m_model.corwellSearchGeneration != generation || m_model.corwellSearchQuery() != asked) co_return;
    if (m_model.corwellService) searchCorwellSermonNumber();
}

void CorwellActions::searchCorwellSermonNumber() {
    if (m_model.isBusy()) return;
    const std::optional<int64_t> number = CorwellSermonNumberQuery::parse(m_model.corwellSearchQuery());
    // One hint serves text that is no number and numbers outside the range: 0 and 151 are refused,
    // 1 and 150 pass.
    if (!number || *number < 1 || *number > kCorwellSermonCount) {
        m_model.setStatus(QStringLiteral("1~150 사이의 설교 번호를 입력해 주세요. 예: 1, 1편, 1번 또는 제1편"));
        return;
    }
    // A number within the range can still be absent from the collection, or the collection may not
    // be loaded. Both are reported as unavailable, and the current selection stays.
    if (m_model.corwellService && m_model.corwellService->sermon(*number)) selectCorwellQuickSermon(*number);
    else m_model.setStatus(CorwellSermonError::unavailable().description());
}

// fallbackResults are shown only if an automatic search fails; a manual one ignores them. A given
// requestedQuery replaces the search field and skips the number routing, as the literal search has
// already done that test.
Task<void> CorwellActions::searchCorwellByMeaning(std::vector<CorwellSearchResult> fallbackResults, bool automatic,
                                                  std::optional<QString> requestedQuery) {
    if (m_model.isBusy() || !m_model.hasVantorPack()) co_return;
    if (!requestedQuery && CorwellSermonNumberQuery::parse(m_model.corwellSearchQuery())) {
        co_await findCorwellSermonNumber();
        co_return;
    }
    cancelCorwellSearch();
    const QUuid generation = m_model.corwellSearchGeneration;
    const QString query = text::trimmedWhitespaceAndNewlines(requestedQuery.value_or(m_model.corwellSearchQuery()));
    m_model.setCorwellSearchMode(CorwellSearchMode::meaning);
    // Cleared before the wait, so earlier results do not stand under the new search. The literal
    // ones survive in fallbackResults.
    m_model.setCorwellSearchResults({});
    const QPointer<AppModel> self(&m_model);
    if (!m_model.corwellService) co_await m_model.vantorPacks().prepareCorwellSermons();
    if (!self || m_model.corwellSearchGeneration != generation || !m_model.corwellService) co_return;
    if (query.isEmpty()) co_return;
    // The generation is handed on, not renewed, so both halves count as one search and a cancel
    // during either stops it.
    co_await runCorwellMeaningSearch(std::move(fallbackResults), automatic, query, generation);
}

Task<void> CorwellActions::runCorwellMeaningSearch(std::vector<CorwellSearchResult> fallbackResults, bool automatic,
                                                   QString query, QUuid generation) {
    AIRequestConfiguration configuration;
    std::optional<QString> apiKey;
    std::exception_ptr startError;
    const QPointer<AppModel> self(&m_model);
    try {
        // The configuration and the key share one try, so a failure of either counts as a search
        // that could not start.
        configuration = m_model.aiRequestConfiguration();
        apiKey = co_await m_model.aiAPIKeyForRequest();
    } catch (...) {
        startError = std::current_exception();
    }
    // Reading the key waited: the model may be gone, or a newer search begun meanwhile.
    if (!self || m_model.corwellSearchGeneration != generation) co_return;
    if (startError) {
        const QString text = corwellActionErrorText(startError);
        m_model.setCorwellIsLoading(false);
        // An automatic search still has the literal results to show. A manual one has none, so its
        // message points to the AI settings and adds the cause.
        if (automatic) showCorwellLiteralFallback(fallbackResults, query, text);
        else m_model.setCorwellLoadingMessage(QStringLiteral("의미 검색을 시작하지 못했습니다. 설정의 AI 연결을 확인해 주세요. ") + text);
        co_return;
    }

    // The indicator counts the whole search, a stale or cancelled one too, and ends with it
    // however it ends.
    std::optional<AIRequestActivitySpan> activity;
    // Begun only after the key has been read, so a search that could not start is not counted. The
    // optional allows an early end below, and its destructor ends the span on other ways out.
    activity.emplace(AIRequestActivity::shared(), corwellActionClock());
    m_model.setCorwellIsLoading(true);
    m_model.setCorwellLoadingMessage(QStringLiteral("AI가 질문의 뜻과 앞뒤 문맥을 살펴 인용할 문장을 찾고 있습니다…"));
    const auto token = std::make_shared<CancellationToken>();
    m_model.corwellSearchTask = token;
    // Everything is captured by value and neither the model nor this object is, so a request still
    // running does not depend on the model being alive. The lambda is not mutable: each call
    // copies the configuration and the key and leaves them for the next.
    CorwellMeaningSearch::Generate generate = [ai = m_model.services().aiTextService, configuration, apiKey,
                                               cancel = *token](QString text, QString instruction) {
        return corwellMeaningGenerateOnce(ai, std::move(text), std::move(instruction), configuration, apiKey, cancel);
    };
    std::vector<CorwellSearchResult> results;
    std::exception_ptr error;
    try {
        results = co_await CorwellMeaningSearch::search(query, m_model.corwellService, std::move(generate), *token);
    } catch (...) {
        error = std::current_exception();
    }
    // Ended before the stale check and before results are written, so the indicator does not go on
    // counting while the model is updated.
    activity.reset();
    if (!self || m_model.corwellSearchGeneration != generation) co_return;
    m_model.corwellSearchTask.reset();
    m_model.setCorwellIsLoading(false);
    if (error) {
        // Cancellation is tested first; otherwise a cancelled automatic search would show the
        // fallback with a notice that the AI search had failed.
        if (isCorwellActionCancellation(error)) m_model.setCorwellLoadingMessage(std::nullopt);
        else if (automatic) showCorwellLiteralFallback(fallbackResults, query, corwellActionErrorText(error));
        else m_model.setCorwellLoadingMessage(corwellActionErrorText(error));
        co_return;
    }
    const auto count = static_cast<qsizetype>(results.size());
    m_model.setCorwellSearchResults(std::move(results));
    m_model.setCorwellSearchCompletedQuery(query);
    m_model.setCorwellLoadingMessage(std::nullopt);
    m_model.setCorwellSearchNotice(QStringLiteral("AI가 저장된 설교 본문에서 고른 문장입니다. 앞뒤 문맥과 출처를 확인해 주세요."));
    m_model.setStatus(QStringLiteral("코웰 설교에서 인용할 문장 %1개를 찾았습니다.").arg(count));
}

// Ends a failed automatic search as a finished literal one: the mode returns to content and the
// query is marked completed, even with no results. The notice carries the cause, and the status
// counts the matches, so three results read as 3개.
void CorwellActions::showCorwellLiteralFallback(const std::vector<CorwellSearchResult>& results, const QString& query,
                                                const QString& errorText) {
    m_model.setCorwellSearchMode(CorwellSearchMode::content);
    m_model.setCorwellSearchResults(results);
    m_model.setCorwellSearchCompletedQuery(query);
    m_model.setCorwellLoadingMessage(std::nullopt);
    m_model.setCorwellSearchNotice(QStringLiteral("AI 검색을 완료하지 못해 입력한 단어와 일치하는 결과만 표시합니다. "
                                                  "설정의 AI 연결을 확인하거나 다시 검색해 주세요. ") +
                                   errorText);
    m_model.setStatus(QStringLiteral("일치하는 본문 %1개 · AI 검색 미완료").arg(static_cast<qsizetype>(results.size())));
}

// Stops a search in two ways: the token asks the running work to end, and the new generation makes
// the waiting coroutine discard whatever still arrives. Each search calls this first, which leaves
// one current search at a time. The results, the typed query and the selected sermon are not
// touched.
void CorwellActions::cancelCorwellSearch() {
    // Cancelled before the reset, since the reset gives up the model's only way to reach the
    // token.
    if (m_model.corwellSearchTask) m_model.corwellSearchTask->cancel();
    m_model.corwellSearchTask.reset();
    m_model.corwellSearchGeneration = QUuid::createUuid();
    m_model.setCorwellSearchCompletedQuery(std::nullopt);
    m_model.setCorwellSearchNotice(std::nullopt);
    // A collection load in progress keeps its flag and message.
    if (m_model.corwellService) {
        m_model.setCorwellIsLoading(false);
        m_model.setCorwellLoadingMessage(std::nullopt);
    }
}

void CorwellActions::resetCorwellSearch() {
    if (m_model.isBusy()) return;
    // Comes first, so that a search still waiting cannot refill the results cleared below.
    cancelCorwellSearch();
    m_model.setCorwellSearchQuery(QString());
    m_model.setCorwellSearchResults({});
    m_model.setCorwellSearchMode(CorwellSearchMode::number);
    m_model.setSelectedCorwellQuickRangeStart(1);
    m_model.setSelectedCorwellSermonNumber(std::nullopt);
    m_model.setSelectedCorwellPageNumber(std::nullopt);
    m_model.setCorwellReadingFocus(std::nullopt);
    m_model.setCorwellQuoteText(QString());
    m_model.setCorwellCitationPreview(QString());
    // The preview is shared with other sermon material, so it is emptied only when it shows a
    // Corwell sermon.
    if (m_model.sermonPreviewKind() == SermonMaterialKind::corwell) {
        m_model.setSermonPreviewKind(std::nullopt);
        m_model.setSermonPreviewText(QString());
    }
    m_model.setSermonPreviewScrollRequest(QUuid::createUuid());
    m_model.setStatus(QStringLiteral("코웰 설교 번호를 선택해 주세요."));
}

// --- the grid and the selection ---

void CorwellActions::selectCorwellQuickRange(int64_t start) {
    if (m_model.isBusy()) return;
    // Only the first numbers of the five blocks of 30 are accepted; another value leaves the grid
    // and a running search as they were.
    if (start != 1 && start != 31 && start != 61 && start != 91 && start != 121) return;
    cancelCorwellSearch();
    m_model.setCorwellSearchMode(CorwellSearchMode::number);
    m_model.setSelectedCorwellQuickRangeStart(start);
}

void CorwellActions::selectCorwellQuickSermon(int64_t number) {
    // The number is checked before the cancel, so asking for a sermon that is not there does not
    // abandon a running search.
    if (m_model.isBusy() || !m_model.corwellService || !m_model.corwellService->sermon(number)) return;
    cancelCorwellSearch();
    m_model.setCorwellSearchMode(CorwellSearchMode::number);
    // Integer division finds the start of the block. Sermon 30 gives 29 / 30 * 30 + 1 = 1, sermon
    // 31 gives 31, and 150 gives 4 * 30 + 1 = 121.
    m_model.setSelectedCorwellQuickRangeStart((number - 1) / 30 * 30 + 1);
    selectCorwellSermon(number);
}

// Makes the whole sermon the current quotation. Page and reading focus are cleared because they
// may belong to an earlier search result, and a leftover page would appear in the citation.
void CorwellActions::selectCorwellSermon(int64_t number) {
    const CorwellSermon* sermon = m_model.corwellService ? m_model.corwellService->sermon(number) : nullptr;
    if (!sermon) return;
    m_model.setSelectedCorwellSermonNumber(sermon->number);
    m_model.setSelectedCorwellPageNumber(std::nullopt);
    m_model.setCorwellReadingFocus(std::nullopt);
    m_model.setCorwellQuoteText(sermon->fullText);
    // Must follow the setters above, because the citation and the preview are built from the
    // number, page and quotation in the model.
    refreshCorwellCitationPreview(true);
    m_model.setStatus(QStringLiteral("코웰 설교 %1번을 선택했습니다. 미리보기에서 전체 내용을 확인하세요.").arg(sermon->number));
}

bool CorwellActions::prepareCorwellSearchQuotation(const CorwellSearchResult& result, bool includeBefore, bool includeAfter) {
    if (m_model.isBusy()) return false;
    const CorwellSermon* sermon = m_model.hasVantorPack() && m_model.corwellService ? m_model.corwellService->sermon(result.sermonNumber) : nullptr;
    // The result is resolved against the stored sermon instead of being quoted as it stands. If
    // that fails, the function returns before the first setter, so the previous quotation stays
    // whole.
    const std::optional<CorwellQuotationSelection> selection =
        sermon ? CorwellQuotationSelection::resolve(result, *sermon, includeBefore, includeAfter) : std::nullopt;
    if (!selection) {
        m_model.setStatus(QStringLiteral("인용할 문장을 저장된 설교 본문에서 확인하지 못했습니다. 다시 검색해 주세요."));
        return false;
    }
    m_model.setSelectedCorwellSermonNumber(result.sermonNumber);
    m_model.setSelectedCorwellPageNumber(selection->page);
    m_model.setCorwellReadingFocus(selection->readingRange ? std::optional(CorwellReadingFocus::fresh(*selection->readingRange))
                                                           : std::nullopt);
    m_model.setCorwellQuoteText(selection->text);
    // The number, page and text are all in place by now, so the citation matches the quotation. No
    // scroll is requested, unlike when a whole sermon is selected.
    refreshCorwellCitationPreview(false);
    return true;
}

void CorwellActions::refreshCorwellCitationPreview(bool requestScroll) {
    const CorwellSermon* sermon = selectedCorwellSermon();
    if (!sermon) {
        m_model.setCorwellCitationPreview(QString());
        if (m_model.sermonPreviewKind() == SermonMaterialKind::corwell) m_model.dismissSermonPreview();
        return;
    }
    m_model.setCorwellCitationPreview(
        CorwellCitationFormatter::citation(*sermon, m_model.selectedCorwellPageNumber(), m_model.corwellCitationPreferences()));
    // The citation above is kept current whichever material is chosen, but the shared preview is
    // written only while Corwell is that material.
    if (m_model.sermonMaterialKind() != SermonMaterialKind::corwell) return;
    m_model.setSermonPreviewKind(SermonMaterialKind::corwell);
    m_model.setSermonPreviewText(m_model.corwellQuotationText());
    // Verse ranges and quality notices describe Bible text. Left standing, they would be applied
    // to the sermon text now in the preview.
    m_model.setSermonPreviewBibleVerseNumberRanges({});
    m_model.setSermonPreviewBibleContentQualityNotices({});
    // A fresh id differs from the last one, so a repeated request still shows as a change.
    if (requestScroll) m_model.setSermonPreviewScrollRequest(QUuid::createUuid());
}

// --- output ---

void CorwellActions::copyCorwellQuotation() {
    if (m_model.isBusy()) return;
    const QString text = m_model.corwellQuotationText();
    if (text.isEmpty()) return;
    m_model.setStatus(m_model.writeToClipboard(text, {}) ? QStringLiteral("코웰 설교 인용문과 출처를 복사했습니다.")
                                                         : QStringLiteral("코웰 설교 인용문과 출처를 복사하지 못했습니다."));
}

Task<void> CorwellActions::insertCorwellQuotation() {
    if (m_model.isBusy()) co_return;
    const QString text = m_model.corwellQuotationText();
    // Unlike the copy, which ends silently, an insertion with nothing to insert tells the user
    // that a selection is missing.
    if (text.isEmpty()) {
        m_model.setStatus(CorwellSermonError::missingSelection().description());
        co_return;
    }
    co_await m_model.sermonActions().insertion().insertStyledTextIntoScrivel(text, SermonMaterialKind::corwell,
                                                                             QStringLiteral("코웰 설교 인용"), {});
}

Task<void> CorwellActions::insertCorwellCitationOnly() {
    if (m_model.isBusy()) co_return;
    // Built afresh from the selected sermon and page, not read from the preview. The empty text
    // stands both for no sermon and for a citation that came out empty.
    const CorwellSermon* sermon = selectedCorwellSermon();
    const QString citation = sermon ? CorwellCitationFormatter::citation(*sermon, m_model.selectedCorwellPageNumber(),
                                                                         m_model.corwellCitationPreferences())
                                    : QString();
    if (citation.isEmpty()) {
        m_model.setStatus(CorwellSermonError::missingSelection().description());
        co_return;
    }
    co_await m_model.sermonActions().insertion().insertStyledTextIntoScrivel(citation, SermonMaterialKind::corwell,
                                                                             QStringLiteral("코웰 설교 출처"), {});
}

void CorwellActions::copyCorwellFullSermon() {
    if (m_model.isBusy()) return;
    // Empty only when no sermon is selected, since the joined text otherwise holds at least its
    // line breaks.
    const QString text = corwellFullCopyText();
    if (text.isEmpty()) return;
    m_model.setStatus(m_model.writeToClipboard(text, {})
                          ? QStringLiteral("코웰 설교의 제목·본문·해설·전체 내용과 출처를 복사했습니다.")
                          : QStringLiteral("코웰 설교 전체를 복사하지 못했습니다."));
}

}  // namespace qm
