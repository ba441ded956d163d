// The first-run guide: pages and buttons, its keys, the trust label, and what finishing
// it does in the application (completion flag, settings afterwards).
#include "../AccessibleNames.h"
#include "../WindowWorld.h"
#include "app/ui/shell/FirstRunGuide.h"
#include "app/ui/shell/MainWindow.h"
#include "app/ui/shell/QuillmereApp.h"
#include "app/ui/shell/RootContentView.h"
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace qm {
namespace {

using test::WindowWorld;

// Tests the first-run guide alone and inside the application. Guide builds the dialog with a
// callback that only records each finish: true when settings were asked for, false otherwise. The
// QuillmereApp tests go through the real finish, which stores the completion flag, closes the
// sheet and may open settings; settle() must run before those results are read. press() sends a
// key straight to a widget, so the tests do not depend on which window has the focus.
void press(QWidget* w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
}

struct Guide {
    // The callback holds this, so a Guide has to stay where it was built. It does not close the
    // dialog, which lets one test finish it several times.
    explicit Guide(WindowWorld& world)
        : dialog(world.context(), QuillmereApp::guideTitles(), [this](bool open) { finishes.push_back(open); }) {
        // Needed for the isVisible() checks, which are true only when the parent window is shown
        // too.
        dialog.show();
    }
    FirstRunGuide dialog;
    std::vector<bool> finishes;
};

TEST(FirstRunGuide, PagesShowTheirCounterTitleAndButtons) {
    WindowWorld world;
    Guide g(world);
    struct Row {
        int step;
        QString counter;
        QString title;
        bool previous, next, openSettings, start;
    };
    // The first page has no way back, and the last one swaps the next button for the settings and
    // start buttons.
    const Row rows[] = {
        {0, QStringLiteral("1 / 3"), QStringLiteral("LibreOffice Writer와 연결하기"), false, true, false, false},
        {1, QStringLiteral("2 / 3"), QStringLiteral("복사본으로 시작하기"), true, true, false, false},
        {2, QStringLiteral("3 / 3"), QStringLiteral("필요할 때 AI 연결하기"), true, false, true, true},
    };
    for (const Row& r : rows) {
        g.dialog.setStep(r.step);
        EXPECT_EQ(g.dialog.counter()->text(), r.counter);
        EXPECT_EQ(g.dialog.findChild<QLabel*>(QStringLiteral("scrivel.firstRunGuide.title"))->text(), r.title);
        EXPECT_EQ(g.dialog.previousButton()->isVisible(), r.previous) << r.step;
        EXPECT_EQ(g.dialog.nextButton()->isVisible(), r.next) << r.step;
        EXPECT_EQ(g.dialog.openSettingsButton()->isVisible(), r.openSettings) << r.step;
        EXPECT_EQ(g.dialog.startButton()->isVisible(), r.start) << r.step;
        // Return follows the default button, so it must move from next to start on the last page.
        // The step is added to the message to tell which row failed.
        EXPECT_EQ((r.start ? g.dialog.startButton() : g.dialog.nextButton())->isDefault(), true) << r.step;
    }
    // Changing pages must not count as finishing.
    EXPECT_TRUE(g.finishes.empty());
}

// On every page each button is named by what it shows, and nothing names the host as it is
// not named here.
TEST(FirstRunGuide, ButtonsAreNamedByWhatTheyShowOnEveryPage) {
    WindowWorld world;
    Guide g(world);
    for (int page = 0; page < 3; ++page) {
        // Adds the page number to any failure below.
        SCOPED_TRACE(page);
        EXPECT_EQ(test::buttonsNamedOtherwise(&g.dialog), QStringList());
        EXPECT_EQ(test::hostMisnamed(&g.dialog), QStringList());
        // Goes on to the next page. On the third round it finishes the guide, which does no harm
        // as the checks are done and the callback only records.
        press(&g.dialog, Qt::Key_Return);
    }
}

TEST(FirstRunGuide, ReturnAdvancesAndFinishesOnTheLastPage) {
    WindowWorld world;
    Guide g(world);
    press(&g.dialog, Qt::Key_Return);
    EXPECT_EQ(g.dialog.step(), 1);
    press(&g.dialog, Qt::Key_Return);
    EXPECT_EQ(g.dialog.step(), 2);
    EXPECT_TRUE(g.finishes.empty());
    press(&g.dialog, Qt::Key_Return);
    // Exactly one finish, and without settings: the first two presses only turned pages.
    EXPECT_EQ(g.finishes, std::vector<bool>{false});
}

TEST(FirstRunGuide, EscapeFinishesWithoutSettingsOnEveryPage) {
    for (int step : {0, 1, 2}) {
        // A fresh world and guide for each step, so each list of finishes starts empty.
        WindowWorld world;
        Guide g(world);
        g.dialog.setStep(step);
        press(&g.dialog, Qt::Key_Escape);
        EXPECT_EQ(g.finishes, std::vector<bool>{false}) << step;
    }
}

TEST(FirstRunGuide, ButtonsFinishWithTheirRequest) {
    WindowWorld world;
    Guide g(world);
    g.dialog.laterButton()->click();
    g.dialog.setStep(2);
    g.dialog.openSettingsButton()->click();
    g.dialog.startButton()->click();
    // In click order: later gives false, open settings true, start false. Only the settings button
    // asks for settings.
    EXPECT_EQ(g.finishes, (std::vector<bool>{false, true, false}));
}

TEST(FirstRunGuide, TrustLabelFollowsTheModelAndRecheckAsksAgain) {
    WindowWorld world;
    Guide g(world);
    EXPECT_EQ(g.dialog.trustLabel()->text(), QStringLiteral("접근성(보조 기술) 권한을 확인해 주세요"));
    // Changing the fake alone does not reach the label; the model's flag on the next line does.
    world.models.trust->trusted = true;            // granted in the system settings
    world.model->setIsAccessibilityTrusted(true);  // as the window's activation does
    EXPECT_EQ(g.dialog.trustLabel()->text(), QStringLiteral("접근성(보조 기술) 권한이 허용되어 있습니다"));
    // The model now says no while the fake still says yes, so only a new question can turn the
    // flag back to true.
    world.model->setIsAccessibilityTrusted(false);
    g.dialog.recheckButton()->click();
    EXPECT_TRUE(world.model->isAccessibilityTrusted());
    g.dialog.systemSettingsButton()->click();
    EXPECT_EQ(world.accessibilitySettingsOpened, 1);
}

TEST(FirstRunGuide, SystemSettingsButtonIsOffInAPreviewRun) {
    // The argument makes this a preview run; rechecking stays possible there, but opening the
    // system settings does not.
    WindowWorld world(true);
    Guide g(world);
    EXPECT_FALSE(g.dialog.systemSettingsButton()->isEnabled());
    EXPECT_TRUE(g.dialog.recheckButton()->isEnabled());
    EXPECT_EQ(g.dialog.systemSettingsButton()->toolTip(), QStringLiteral("미리보기 실행에서는 시스템 설정을 열지 않습니다."));
}

// Without a way to open the desktop's accessibility settings the button is off and says why.
TEST(FirstRunGuide, SystemSettingsButtonWithoutAWayToOpenThemSaysWhy) {
    WindowWorld world;
    // A copy, so only this dialog loses the action and the world's own context keeps it.
    WindowContext context = world.context();
    context.actions.openAccessibilitySettings = nullptr;
    FirstRunGuide dialog(context, QuillmereApp::guideTitles(), [](bool) {});
    EXPECT_FALSE(dialog.systemSettingsButton()->isEnabled());
    EXPECT_EQ(dialog.systemSettingsButton()->toolTip(),
              QStringLiteral("이 데스크톱에서는 접근성 설정을 바로 열 수 없습니다. 데스크톱 설정에서 접근성 항목을 찾아 주세요."));
}

// The texts that name a place on the computer say where it is on this desktop.
TEST(FirstRunGuide, TextsNameThisDesktopsPlaces) {
    WindowWorld world;
    Guide g(world);
    QStringList shown;
    // Labels are gathered without turning pages and whether visible or not, so a text must exist
    // as a label from the start to be found.
    for (QLabel* label : g.dialog.findChildren<QLabel*>()) shown << label->text();
    // The line break keeps the end of one label and the start of the next from forming a word that
    // neither contains.
    const QString all = shown.join(QLatin1Char('\n'));
    for (const QString& text : {QStringLiteral("데스크톱 설정 → 접근성에서 보조 기술을 켜 두세요. 켜 두면 앱마다 따로 허용할 필요가 "
                                               "없습니다. 권한이 있어도 LibreOffice Writer의 편집 영역을 확인할 수 없으면 입력을 중단합니다."),
                                QStringLiteral("AI 도구를 실행하면 선택한 원문과 요청이 OpenAI로 전송됩니다. 별도 API 사용 비용이 발생할 수 "
                                               "있습니다. 개인 API 키는 설정에서 저장하며 시스템 키링에 보관합니다."),
                                QStringLiteral("AI 결과는 앱에서 먼저 비교합니다. 원하는 제안을 고른 뒤 문서가 그대로인지 확인하여 "
                                               "표시합니다. 최근 적용 기록은 이 컴퓨터에 한 건 보관되며 설정에서 삭제할 수 있습니다.")})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    // Searched as parts of the joined text, while the texts above must each match a whole label.
    for (const char* macOnly : {"macOS", "이 Mac", "개인정보 보호 및 보안"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(macOnly))) << macOnly;
}

TEST(QuillmereApp, GuideShownAtFirstLaunchOfANormalRunOnly) {
    {
        WindowWorld world;
        // Temporary applications are enough, since the decision is read without showing anything.
        EXPECT_TRUE(QuillmereApp(world.context()).showFirstRunGuide());
        // Written as a finished guide would leave it; an application built afterwards must then
        // keep the guide closed.
        world.model->defaults().set(QLatin1String(firstRunGuideCompletedKey), PlistValue(true));
        EXPECT_FALSE(QuillmereApp(world.context()).showFirstRunGuide());
    }
    // No flag is stored in this world, so the preview run alone keeps the guide away.
    WindowWorld preview(true);
    EXPECT_FALSE(QuillmereApp(preview.context()).showFirstRunGuide());
}

TEST(QuillmereApp, OpenSettingsFromTheGuideOpensThemAfterTheSheetCloses) {
    WindowWorld world;
    QuillmereApp app(world.context());
    app.show();
    ASSERT_TRUE(app.guide());
    EXPECT_TRUE(app.guide()->isVisible());
    app.guide()->setStep(2);
    // Starts empty, so the later comparison with false also fails if the signal never came.
    std::optional<bool> guideVisibleWhenSettingsOpened;
    QObject::connect(world.model.get(), &AppModel::requestsSettingsChanged, [&] {
        // Only the first signal is kept: the request is withdrawn again later, and that change
        // must not overwrite what was seen when it was raised.
        if (!guideVisibleWhenSettingsOpened) guideVisibleWhenSettingsOpened = app.guide() && app.guide()->isVisible();
    });
    app.guide()->openSettingsButton()->click();
    WindowWorld::settle();

    // The guide was already gone when settings were requested, so the two sheets are never
    // stacked.
    EXPECT_EQ(guideVisibleWhenSettingsOpened, false);
    EXPECT_FALSE(app.guide());
    EXPECT_FALSE(app.showFirstRunGuide());
    EXPECT_EQ(world.model->defaults().boolValue(QLatin1String(firstRunGuideCompletedKey)), true);
    ASSERT_TRUE(app.mainWindow()->root()->settingsSheet());
    EXPECT_TRUE(app.mainWindow()->root()->settingsSheet()->isVisible());
    // The request has been used up; left standing, it could not signal a later one as a change.
    EXPECT_FALSE(world.model->requestsSettings());
}

TEST(QuillmereApp, LaterCompletesTheGuideWithoutSettingsAndTheMenuShowsItAgainFromTheStart) {
    WindowWorld world;
    QuillmereApp app(world.context());
    app.show();
    // Leaves the first page, so that starting from page 0 later proves a restart and not a kept
    // position.
    app.guide()->setStep(1);
    app.guide()->laterButton()->click();
    WindowWorld::settle();
    EXPECT_FALSE(app.guide());
    EXPECT_EQ(world.model->defaults().boolValue(QLatin1String(firstRunGuideCompletedKey)), true);
    EXPECT_FALSE(app.mainWindow()->root()->settingsSheet());

    // The menu shows the guide even though the completion flag is set; the flag governs only the
    // automatic showing.
    app.mainWindow()->guideAction()->trigger();
    ASSERT_TRUE(app.guide());
    EXPECT_EQ(app.guide()->step(), 0);
}

TEST(QuillmereApp, ClosingTheSheetWithoutFinishingLeavesTheGuideForNextTime) {
    WindowWorld world;
    QuillmereApp app(world.context());
    app.show();
    // Closes the dialog directly, without a button that finishes the guide.
    app.guide()->close();
    WindowWorld::settle();
    // Checks that no value is stored at all, which is the state in which the next launch shows the
    // guide.
    EXPECT_FALSE(world.model->defaults().contains(QLatin1String(firstRunGuideCompletedKey)));
    EXPECT_FALSE(app.mainWindow()->root()->settingsSheet());
}

}  // namespace
}  // namespace qm
