/*
 * Checks how loading sermon data moves the model from Loading to ready, failed or cancelled, and
 * what the load may touch on the way. Each test builds its own world, starts a load through
 * `actions`, often changes something before awaiting the Task, and then reads the model and the
 * recorded timings. The id in `m_sermonInitialLoadRenderRequest` ties these together: it names the
 * current load, so the tests compare it to tell a superseded or restarted load from the one that
 * counts. The later tests cover changing the translation and keeping the preview in step with it.
 */
#include "SermonAssistantWorld.h"
#include "platform/UserDefaults.h"

#include <QDeadlineTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

using namespace qm;
using qm::test::SermonAssistantWorld;

TEST(SermonDataLoading, ASuccessfulLoadFillsThePickerAndLeavesTheStatus) {
    SermonAssistantWorld w;
    w.model.m_status = "이전 상태";
    // Starts from a testament the load is not expected to choose, so finding the Old Testament and
    // the law books selected afterwards shows that the load set them.
    w.model.m_selectedBibleQuickTestament = BibleTestament::apocrypha;
    Task<void> load = w.actions->beginInitialSermonDataLoad();
    // Checked before the Task is awaited: the state, the request id and the timing start must all
    // be set by the time the begin call returns.
    ASSERT_TRUE(w.model.m_sermonLoadingState.is<SermonLoadingState::Loading>());
    EXPECT_EQ(w.model.m_sermonLoadingState.as<SermonLoadingState::Loading>()->id, w.model.m_sermonInitialLoadRenderRequest);
    ASSERT_FALSE(w.timingBegins.empty());
    EXPECT_EQ(w.timingBegins.back().first, "initialSermonLoad");
    waitFor(std::move(load));

    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::ready());
    EXPECT_EQ(w.model.m_bibleQuickBooks.size(), 3u);
    EXPECT_EQ(w.model.m_selectedBibleQuickTestament, BibleTestament::oldTestament);
    EXPECT_EQ(w.model.m_selectedBibleQuickCategory, BibleQuickBookCategory::law);
    EXPECT_EQ(w.model.headerRefreshes, 1);
    EXPECT_EQ(w.model.m_status, "이전 상태");
    EXPECT_TRUE(w.actions->isSermonMaterialReady(SermonMaterialKind::bible));
}

TEST(SermonDataLoading, FailuresAndMissingResourcesReachTheStatusUnlessBusyOrRecovering) {
    struct Row {
        bool service;
        BibleTranslation header;
        bool busy;
        bool recovery;
        QString status;
    };
    // The first row fails outright and reports the `creationError` text after its prefix. The
    // others ask for NIV, which has no file in the world's folder, so the load ends as ready with
    // NIV listed as missing. Being busy or in recovery keeps the old status but doesn't alter that
    // state.
    const Row rows[] = {
        {false, BibleTranslation::revisedKoreanClassic, false, false,
         "설교 자료를 준비하지 못했습니다: 설교 자료 서비스를 만들지 못했습니다."},
        {true, BibleTranslation::niv, false, false, "일부 자료를 준비하지 못했습니다: NIV"},
        {true, BibleTranslation::niv, true, false, "그대로"},
        {true, BibleTranslation::niv, false, true, "그대로"},
    };
    for (const Row& r : rows) {
        SermonAssistantWorld w(r.service);
        w.model.header = r.header;
        w.model.m_isBusy = r.busy;
        w.model.recoveryRequired = r.recovery;
        w.model.m_status = "그대로";
        w.load();
        EXPECT_EQ(w.model.m_status, r.status);
        if (!r.service) {
            EXPECT_TRUE(w.model.m_sermonLoadingState.is<SermonLoadingState::Failed>());
            ASSERT_FALSE(w.timingFinishes.empty());
            EXPECT_EQ(w.timingFinishes.back().second, "failed");
            EXPECT_EQ(w.model.headerRefreshes, 0);
        } else {
            EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::ready({"NIV"}));
        }
    }
}

// The second begin replaces the request id, so the first load no longer matches it when its result
// arrives. Both Tasks still have to finish, and a single header refresh shows that one result was
// published.
TEST(SermonDataLoading, TwoBeginsInARowPublishOnlyTheSecond) {
    SermonAssistantWorld w;
    Task<void> first = w.actions->beginInitialSermonDataLoad();
    const QUuid firstID = *w.model.m_sermonInitialLoadRenderRequest;
    Task<void> second = w.actions->beginInitialSermonDataLoad();
    const QUuid secondID = *w.model.m_sermonInitialLoadRenderRequest;
    EXPECT_NE(firstID, secondID);
    waitFor(std::move(first));
    waitFor(std::move(second));
    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::ready());
    EXPECT_EQ(w.model.headerRefreshes, 1);
}

TEST(SermonDataLoading, CancellingDuringTheLoadDropsItsResult) {
    SermonAssistantWorld w;
    w.model.m_status = "그대로";
    Task<void> load = w.actions->beginInitialSermonDataLoad();
    // Copied before the cancel, which empties the optional. The timing check below needs the id of
    // the cancelled load.
    const QUuid id = *w.model.m_sermonInitialLoadRenderRequest;
    w.actions->cancelInitialSermonDataLoad();
    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::cancelled());
    EXPECT_FALSE(w.model.m_sermonInitialLoadRenderRequest);
    ASSERT_FALSE(w.timingFinishes.empty());
    EXPECT_EQ(w.timingFinishes.back(), (std::pair{id, QString("cancelled")}));
    // The cancelled Task is still run to its end, so that a late result would have its chance to
    // overwrite the cancelled state, the status or the header.
    waitFor(std::move(load));
    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::cancelled());
    EXPECT_EQ(w.model.m_sermonLoadingState.statusMessage(), QString("설교 자료 준비를 취소했습니다."));
    EXPECT_EQ(w.model.m_status, "그대로");
    EXPECT_EQ(w.model.headerRefreshes, 0);
}

TEST(SermonDataLoading, ALoadWhoseActionsAreDestroyedMidwayTouchesNothingAfterwards) {
    // Every thread of the pool is held, so the load's work is sure to wait in the queue.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore started, released;
    // The blockers hold the semaphores by reference, so they must be finished before this test's
    // locals go away. The `waitForDone` below sees to that.
    for (int i = 0; i < threads; ++i)
        pool->start([&] {
            started.release();
            released.acquire();
        });
    // Takes as many permits as there are threads, which can succeed once every blocker is running.
    // From then on no thread is free to start the load's work.
    ASSERT_TRUE(started.tryAcquire(threads, 30000));

    SermonAssistantWorld w;
    // Kept in an optional so that the Task can be destroyed at a chosen moment, before its work
    // has run.
    std::optional<Task<void>> load = w.actions->beginInitialSermonDataLoad();
    ASSERT_TRUE(w.model.m_sermonLoadingState.is<SermonLoadingState::Loading>());
    const QUuid id = *w.model.m_sermonInitialLoadRenderRequest;
    // The model lives on; the actions and the Task go while the work waits.
    w.actions.reset();
    load.reset();
    // One permit for each blocker. The queued load can then run, with both its actions and its
    // Task already gone.
    released.release(threads);
    ASSERT_TRUE(pool->waitForDone(30000));
    // Work finished on a pool thread may have posted events to this one. They are delivered here,
    // so that a stray resumption would happen before the checks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The finished work resumed nothing that reached the model or the timing.
    const auto* loading = w.model.m_sermonLoadingState.as<SermonLoadingState::Loading>();
    // Still Loading under the old id is the expected end: with the actions gone, nothing is left
    // to publish a result or to close the timing.
    ASSERT_TRUE(loading);
    EXPECT_EQ(loading->id, id);
    EXPECT_TRUE(w.timingFinishes.empty());
    EXPECT_EQ(w.model.headerRefreshes, 0);
}

TEST(SermonDataLoading, ATranslationChangedDuringTheLoadStartsItOver) {
    SermonAssistantWorld w;
    w.model.vantorPack = true;
    Task<void> load = w.actions->beginInitialSermonDataLoad();
    const QUuid firstID = *w.model.m_sermonInitialLoadRenderRequest;
    // Set directly on the field, so no new load is requested. The running load has to notice the
    // mismatch by itself when it finishes.
    w.model.m_bibleTranslation = BibleTranslation::hebrew;  // changed without a new begin
    waitFor(std::move(load));
    // A new id after awaiting the one original Task shows that the restart took place inside it.
    // The single header refresh below shows that the outdated result was not published first.
    EXPECT_NE(*w.model.m_sermonInitialLoadRenderRequest, firstID);
    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::ready());
    EXPECT_TRUE(w.actions->isSermonMaterialReady(SermonMaterialKind::bible));
    // The generated Korean file has exactly three books, so a larger count can't have come from
    // it.
    EXPECT_GT(w.model.m_bibleQuickBooks.size(), 3u);  // the Hebrew file's books
    EXPECT_EQ(w.model.headerRefreshes, 1);
}

TEST(SermonDataLoading, ChoosingATranslation) {
    SermonAssistantWorld w;
    w.load();
    w.model.m_status = "그대로";
    // Without a data pack only 개역한글 is offered; choosing the current one does nothing.
    w.actions->selectBibleTranslation(BibleTranslation::hebrew);
    w.actions->selectBibleTranslation(BibleTranslation::revisedKoreanClassic);
    EXPECT_EQ(w.model.m_status, "그대로");
    EXPECT_FALSE(w.defaults->contains("Quillmere.selectedBibleTranslation"));
    EXPECT_FALSE(w.actions->pendingReload());

    w.model.vantorPack = true;
    // Fills the preview and the quick selection first, so that the checks after the switch show
    // them being cleared and not merely empty from the start.
    w.model.m_bibleReferenceInput = "창 1:1";
    w.actions->previewSermonMaterial(SermonMaterialKind::bible);
    w.model.m_selectedBibleQuickTestament = BibleTestament::newTestament;
    w.model.m_selectedBibleQuickBookID = "요한복음";
    w.model.m_selectedBibleQuickChapters = {3};
    // Kept to show that clearing the preview on a translation change doesn't ask the view to
    // scroll.
    const QUuid scroll = w.model.m_sermonPreviewScrollRequest;
    w.actions->selectBibleTranslation(BibleTranslation::hebrew);
    EXPECT_EQ(w.model.m_status, "성경 번역본을 BHS 히브리어 성경으로 선택했습니다.");
    EXPECT_EQ(w.defaults->stringValue("Quillmere.selectedBibleTranslation"), QString("BHS 히브리어 성경"));
    EXPECT_EQ(w.model.m_selectedBibleQuickTestament, BibleTestament::oldTestament);
    EXPECT_EQ(w.model.m_selectedBibleQuickCategory, BibleQuickBookCategory::law);
    EXPECT_FALSE(w.model.m_selectedBibleQuickBookID);
    EXPECT_TRUE(w.model.m_selectedBibleQuickChapters.empty());
    EXPECT_FALSE(w.model.m_sermonPreviewKind);
    EXPECT_TRUE(w.model.m_sermonPreviewText.isEmpty());
    EXPECT_EQ(w.model.m_sermonPreviewScrollRequest, scroll);
    EXPECT_TRUE(w.model.m_sermonLoadingState.is<SermonLoadingState::Loading>());
    ASSERT_TRUE(w.actions->pendingReload());
    // Choosing a translation returns no Task to await, so this runs the event loop until the state
    // leaves Loading or 30 seconds pass. It returns false on a timeout, which lets the caller
    // print its own message.
    const auto loaded = [&] {
        QDeadlineTimer limit(std::chrono::seconds(30));
        while (w.model.m_sermonLoadingState.is<SermonLoadingState::Loading>() && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        return !w.model.m_sermonLoadingState.is<SermonLoadingState::Loading>();
    };
    ASSERT_TRUE(loaded()) << "the translation was still loading after 30 s";
    EXPECT_EQ(w.model.m_sermonLoadingState, SermonLoadingState::ready());

    // No Greek file is put in the world's folder, so the last check asks just that loading ends,
    // not that it ends as ready. Waiting also keeps the world alive until the reload is over.
    w.actions->selectBibleTranslation(BibleTranslation::greek);
    EXPECT_EQ(w.model.m_selectedBibleQuickTestament, BibleTestament::newTestament);
    EXPECT_EQ(w.model.m_selectedBibleQuickCategory, BibleQuickBookCategory::gospels);
    EXPECT_TRUE(loaded()) << "the translation was still loading after 30 s";
}

TEST(SermonDataLoading, DismissAndRefreshThePreview) {
    SermonAssistantWorld w;
    w.load();
    w.model.m_bibleReferenceInput = "창 1:1";
    w.actions->previewSermonMaterial(SermonMaterialKind::bible);
    const QString before = w.model.m_sermonPreviewText;
    // Changes a display setting while a Bible preview is showing. The reference still resolves, so
    // the refresh rebuilds the preview and keeps its kind.
    w.model.includesTranslation = true;
    w.actions->refreshVisibleBiblePreviewAfterDisplaySettingChange();
    EXPECT_EQ(w.model.m_status, "변경한 성경 본문 배치를 미리보기에 반영했습니다.");
    EXPECT_EQ(w.model.m_sermonPreviewKind, SermonMaterialKind::bible);

    // No book has this name, so the preview can't be rebuilt. It is emptied, since the old text
    // would no longer match the layout settings.
    w.model.m_bibleReferenceInput = "없는책 9:9";
    w.actions->refreshVisibleBiblePreviewAfterDisplaySettingChange();
    EXPECT_EQ(w.model.m_status, "성경 본문 배치가 바뀌어 기존 미리보기를 비웠습니다.");
    EXPECT_FALSE(w.model.m_sermonPreviewKind);
    EXPECT_TRUE(w.model.m_sermonPreviewText.isEmpty());

    w.model.m_hymnInput = "8";
    w.actions->previewSermonMaterial(SermonMaterialKind::hymn);
    // The preview's scroll request doubles as its timing id, so dismissing the preview must finish
    // that same id as cancelled.
    const QUuid scroll = w.model.m_sermonPreviewScrollRequest;
    w.actions->dismissSermonPreview();
    EXPECT_EQ(w.model.m_status, "미리보기를 닫았습니다.");
    EXPECT_FALSE(w.model.m_hymnImagePreview);
    EXPECT_FALSE(w.model.m_sermonPreviewKind);
    ASSERT_FALSE(w.timingFinishes.empty());
    EXPECT_EQ(w.timingFinishes.back(), (std::pair{scroll, QString("cancelled")}));
}
