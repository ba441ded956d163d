// The status bar: cancel, the status line, the run-mode badge and the AI elapsed time.
#include "../WindowWorld.h"
#include "app/ui/shell/AIElapsedTimeView.h"
#include "app/ui/shell/CancelAction.h"
#include "app/ui/shell/StatusBarView.h"
#include "app/ui/shell/StatusLineLabel.h"
#include "app/ui/components/QMDesign.h"
#include "foundation/Async.h"
#include "host-automation/ScrivelCancellationGeneration.h"
#include <QLabel>
#include <QPushButton>

namespace qm {
namespace {

using test::WindowWorld;

// A click has to reach three places: the model's flag, the token of the running AI request and the
// host generation. The button's visibility follows the busy flag, so the world is made busy before
// the button is checked.
TEST(StatusBar, CancelSetsItsFlagsAndTextAndAdvancesTheHostGeneration) {
    WindowWorld world;
    StatusBarView bar(world.context());
    bar.show();
    world.model->setIsBusy(true);
    world.model->setStatus(QStringLiteral("스크리벨에 넣는 중"));
    const auto request = std::make_shared<CancellationToken>();
    // The test keeps its own shared pointer to the token, so its state can still be read after the
    // click whatever the model does with activeAIRequest.
    world.model->activeAIRequest = request;
    // The generation is one static counter for the whole process, so the check is a step of one
    // from the value read here, not a fixed number.
    const auto before = ScrivelCancellationGeneration::current();

    ASSERT_TRUE(bar.cancelButton()->isVisible());
    EXPECT_EQ(bar.cancelButton()->toolTip(), QStringLiteral("현재 작업의 중단을 요청합니다."));
    bar.cancelButton()->click();

    EXPECT_TRUE(world.model->operationCancelled);
    EXPECT_TRUE(request->isCancelled());
    EXPECT_EQ(ScrivelCancellationGeneration::current(), before + 1);
    EXPECT_EQ(world.model->status(), QStringLiteral("작업을 중단하는 중입니다. 이미 전달된 내용은 LibreOffice Writer 문서에서 확인해 주세요."));
    // Compared through fullText(), because text() may hold a version cut to two lines.
    EXPECT_EQ(bar.statusLine()->fullText(), world.model->status());
    EXPECT_TRUE(world.model->isBusy());  // the running action clears it when it ends
    // Cancelling is only a request: the button stays on screen until the busy flag is cleared, as
    // the next step does.
    EXPECT_TRUE(bar.cancelButton()->isVisible());

    world.model->setIsBusy(false);
    EXPECT_FALSE(bar.cancelButton()->isVisible());
}

// Calls cancelCurrentWork() directly, since the button is hidden when the model is not busy. The
// generation must stay put, or a cancel with nothing running would still count as one for the
// host.
TEST(StatusBar, CancelWhileIdleChangesNothing) {
    WindowWorld world;
    world.model->setStatus(QStringLiteral("준비됨"));
    const auto before = ScrivelCancellationGeneration::current();
    cancelCurrentWork(*world.model);
    EXPECT_FALSE(world.model->operationCancelled);
    EXPECT_EQ(ScrivelCancellationGeneration::current(), before);
    EXPECT_EQ(world.model->status(), QStringLiteral("준비됨"));
}

TEST(StatusBar, GenerationWrapsAroundAtTheTop) {
    const auto saved = ScrivelCancellationGeneration::current();
    // The counter is unsigned, so one step past UINT64_MAX gives 0 instead of overflowing.
    ScrivelCancellationGeneration::counter().store(UINT64_MAX);
    ScrivelCancellationGeneration::advance();
    EXPECT_EQ(ScrivelCancellationGeneration::current(), 0u);
    // Put back for the other tests in this process. The check above is an EXPECT, so a failure
    // there still reaches this line.
    ScrivelCancellationGeneration::counter().store(saved);
}

TEST(StatusBar, StatusLineIsPlainSelectableAndCutToTwoLines) {
    WindowWorld world;
    StatusBarView bar(world.context());
    bar.resize(900, 60);
    bar.show();
    const QString markup = QStringLiteral("<b>굵게</b> &amp; 그대로");
    world.model->setStatus(markup);
    auto* line = bar.statusLine();
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    // Both the tags and the &amp; entity come back unchanged; rich text would have swallowed the
    // tags and shown a bare ampersand.
    EXPECT_EQ(line->text(), markup);
    EXPECT_TRUE(line->textInteractionFlags() & Qt::TextSelectableByMouse);
    // The tooltip is there to show what was cut, so it stays empty while the whole status fits.
    EXPECT_TRUE(line->toolTip().isEmpty());

    const QString long3 = QStringLiteral("첫째 줄\n둘째 줄\n셋째 줄");
    world.model->setStatus(long3);
    // Three lines hold two line breaks. Keeping the first two lines leaves one break, and the
    // ellipsis is joined to the end of the second line instead of taking a third.
    EXPECT_EQ(line->text().count(QLatin1Char('\n')), 1);
    EXPECT_EQ(line->text(), QStringLiteral("첫째 줄\n둘째 줄\u2026"));
    EXPECT_EQ(line->toolTip(), long3);
    EXPECT_EQ(line->fullText(), long3);
}

TEST(StatusBar, RunModeBadgeNamesTheRun) {
    for (bool preview : {false, true}) {
        WindowWorld world(preview);
        StatusBarView bar(world.context());
        EXPECT_EQ(bar.badge()->text(), preview ? QStringLiteral("미리보기") : QStringLiteral("개발 테스트"));
        // The tooltip is the same for both runs, so only the badge's text tells them apart.
        EXPECT_EQ(bar.badge()->toolTip(), QStringLiteral("QUILLMERE_STANDARD_BUILD"));
    }
}

// The activity and the view share the world's fake clock. begin() and end() update the view at
// once, while the passing seconds in between show only after refresh().
TEST(StatusBar, ElapsedTimeBeforeDuringAndAfterARequest) {
    WindowWorld world;
    StatusBarView bar(world.context());
    bar.show();
    AIElapsedTimeView* view = bar.elapsedView();
    EXPECT_EQ(view->objectName(), QStringLiteral("scrivel.status.aiElapsed"));
    EXPECT_EQ(view->accessibleName(), QStringLiteral("AI 작업 경과 시간"));
    EXPECT_FALSE(view->isVisible());  // no AI request yet in this process
    EXPECT_FALSE(view->isTicking());

    const QUuid id = world.activity.begin(world.clock.uptime());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isTicking());
    EXPECT_EQ(view->text(), QStringLiteral("0s"));
    EXPECT_EQ(view->toolTip(), QStringLiteral("AI 작업 중"));
    EXPECT_EQ(view->palette().color(QPalette::WindowText), QMDesign::accent(bar.palette()));
    for (const QString& expected : {QStringLiteral("1s"), QStringLiteral("2s")}) {
        world.clock.advance(1.0);
        view->refresh();  // what the one-second timer does
        EXPECT_EQ(view->text(), expected);
    }

    // The run has lasted 2.0 seconds, so this makes it 2.7. The view still says 2s, because whole
    // seconds are cut off and not rounded.
    world.clock.advance(0.7);
    world.activity.end(id, world.clock.uptime());
    EXPECT_EQ(view->text(), QStringLiteral("2s"));
    EXPECT_EQ(view->accessibleDescription(), QStringLiteral("2초"));
    EXPECT_EQ(view->toolTip(), QStringLiteral("마지막 AI 작업 시간"));
    EXPECT_FALSE(view->isTicking());
    // The accent colour belongs to a running request; the finished time falls back to the
    // secondary colour.
    EXPECT_EQ(view->palette().color(QPalette::WindowText), QMDesign::secondary(bar.palette()));
    world.clock.advance(30);
    view->refresh();
    EXPECT_EQ(view->text(), QStringLiteral("2s"));  // the last duration stays

    world.activity.begin(world.clock.uptime());  // a new run counts from 0 again
    EXPECT_EQ(view->text(), QStringLiteral("0s"));
}

// A run lasts from the first begin() to the end of the last open request. Here it starts at 10,
// goes on when a ends at 15 because b is still open, and finishes at 17.5.
TEST(AIRequestActivity, OverlappingRequestsMakeOneRun) {
    AIRequestActivity activity;
    EXPECT_FALSE(activity.startedAt());
    const QUuid a = activity.begin(10);
    const QUuid b = activity.begin(12);
    EXPECT_EQ(activity.startedAt(), 10.0);
    activity.end(a, 15);
    EXPECT_TRUE(activity.isRunning());
    // 15.9 - 10 is 5.9, cut to 5. The start is still that of a, although a has already ended.
    EXPECT_EQ(activity.elapsedSeconds(15.9), 5);
    activity.end(b, 17.5);
    EXPECT_FALSE(activity.isRunning());
    EXPECT_DOUBLE_EQ(activity.finishedDuration(), 7.5);
    // Once finished, the time passed in no longer counts: the answer is 7.5 cut to 7, not the 90
    // seconds since the start.
    EXPECT_EQ(activity.elapsedSeconds(100), 7);
    EXPECT_EQ(activity.startedAt(), 10.0);  // never cleared
}

}  // namespace
}  // namespace qm
