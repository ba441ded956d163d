// The settings window: its cards in order with and without a data pack, lazy building, the
// opening task's key-presence question and the previews that follow a real change.
#include "../../AppModelWorld.h"
#include "../EventWaits.h"
#include "../AccessibleNames.h"
#include "ai/KeychainClient.h"
#include "ai/KeychainStorage.h"
#include "app/ui/settings/DeferredSettingsCard.h"
#include "app/ui/settings/SettingsKeyState.h"
#include "app/ui/settings/SettingsView.h"
#include "platform/testing/FakeUrlOpener.h"
#include "platform/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <atomic>
#include <gtest/gtest.h>
#include <semaphore>
#include "TestSupport.h"

namespace qm {
namespace {


// Drives a real settings view over a test model and checks card order, deferred building, the
// key-presence question and the preview callbacks. SettingsViewWorld owns the model and the fakes,
// and make() wires them into a context and builds the view; a test then changes the model or a
// fake and reads the view back. What depends on showing or scrolling is checked only after
// settleEvents(), whose repeated passes also run events posted by earlier ones, or after a wait on
// the opening task. The keychain fake can hold its answer back, so a test can act while the
// question is still pending.
void settleEvents() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// A key store whose presence answer is given by the test, when the test says so.
struct SettingsViewKeychain {
    // Starts at zero, so with waits set a presence question blocks until the test releases it
    // once.
    std::binary_semaphore release{0};
    // Atomic, as is waits, so the test can set it while the question may be running on another
    // thread.
    std::atomic<int32_t> presence{KeychainStatus::success};
    std::atomic<bool> waits{false};
    std::shared_ptr<KeychainStorage> storage;

    SettingsViewKeychain() {
        KeychainClient client;
        client.read = [] { return KeychainRead{}; };
        client.update = [](const QByteArray&) { return KeychainStatus::success; };
        client.add = [](const QByteArray&) { return KeychainStatus::success; };
        client.remove = [] { return KeychainStatus::success; };
        // Captures this, so the struct has to stay in place for as long as the storage can be
        // asked. The answer is read after the wait, so the value that counts is the one at the
        // release, not the one when the question was put.
        client.contains = [this] {
            if (waits) release.acquire();
            return presence.load();
        };
        storage = std::make_shared<KeychainStorage>(client, [] { return false; });
    }
};

// Members are destroyed in reverse order, so the view goes first, while the model, opener, dialogs
// and counters it refers to still exist. Keep view as the last member.
struct SettingsViewWorld {
    test::AppModelWorld models;
    std::unique_ptr<AppModel> model;
    SettingsViewKeychain keychain;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    FakeUrlOpener opener;
    int biblePreviewRefreshes = 0;
    int citationRefreshes = 0;
    std::unique_ptr<SettingsView> view;

    // The pack is installed before the model starts, and the summary is then read from the store
    // and set by hand, so the view finds a pack as soon as it is built.
    explicit SettingsViewWorld(bool withPack = false) {
        if (withPack) models.installPack();
        model = models.start();
        if (withPack) model->setVantorPackSummary(model->vantorPackStore()->installedSummary());
    }
    // Builds the view without showing it; tests that need it on screen call show() themselves. A
    // second call replaces the view, and references from the first one then dangle.
    SettingsView& make() {
        SettingsViewContext c;
        c.supportDirectory = models.support;
        c.trust = models.trust;
        c.keychain = keychain.storage;
        c.dialogs = dialogs;
        c.urlOpener = &opener;
        c.makeChurchCalendarCard = [](QWidget* parent) {
            auto* w = new QWidget(parent);
            // The expected card lists hold this object name in third place, so the two must be
            // changed together.
            w->setObjectName(u("scrivel.settings.churchCalendar"));
            return w;
        };
        // Finishes at once without touching the disk, so a pack summary changes only when a test
        // sets it.
        c.refreshVantorPackFromDisk = []() -> Task<void> { co_return; };
        c.refreshBiblePreview = [this] { ++biblePreviewRefreshes; };
        c.refreshCorwellCitationPreview = [this] { ++citationRefreshes; };
        view = std::make_unique<SettingsView>(*model, models.defaults(), c);
        return *view;
    }
};

// Order counts, as the whole list is compared. Most entries are titles; the church calendar, the
// backup and the test build notice appear under object names instead.
const QStringList kCardsWithoutPack{
    u("LibreOffice Writer 연결 권한"), u("오늘의 말씀"), u("scrivel.settings.churchCalendar"), u("교리와 장정"),
    u("성경구절 제목 표시"), u("성경 본문 배치"), u("설교자료 기본 서식"), u("템플릿 적용·불러오기"),
    u("AI 연결과 모델"), u("AI 기록 보관"), u("날짜 입력 형식"), u("예배 준비 도우미 폴더"),
    u("수정 도구 배치 초기화"), u("세션 진단"), u("scrivel.settings.backup"), u("scrivel.settings.testBuildNotice")};

QStringList withPackCards() {
    QStringList cards = kCardsWithoutPack;
    // Both inserts use index 4, so the second pushes the first down: the Corwell card ends at 4,
    // the original-text preview at 5, and the former fourth entry at 6.
    cards.insert(4, u("원문 성경 미리보기"));
    cards.insert(4, u("코웰 설교"));
    return cards;
}

TEST(SettingsView, CardsInOrderWithoutAndWithAPack) {
    SettingsViewWorld w;
    SettingsView& view = w.make();
    EXPECT_EQ(view.visibleCardTitles(), kCardsWithoutPack);
    // isHidden() on the row tells whether the row itself was hidden. isVisible() would be false in
    // any case, because this view is never shown.
    EXPECT_TRUE(view.findChild<QLabel*>(u("scrivel.settings.packName"))->parentWidget()->isHidden());
    EXPECT_EQ(view.size(), QSize(760, 700));

    // A pack installed while the window is open: status row and the two cards come in place.
    w.model->setVantorPackSummary(VantorPackStore::InstalledSummary{u("ID"), u("퀼미어 팩 1"), QDateTime::currentDateTimeUtc(), 1, 1});
    EXPECT_EQ(view.visibleCardTitles(), withPackCards());
    auto* name = view.findChild<QLabel*>(u("scrivel.settings.packName"));
    // The label shows the display name, not the stored one: this pack name is mapped to another
    // text, while the name checked at the end of the test passes through unchanged.
    EXPECT_EQ(name->text(), u("반토르팩(개발용) 1.0"));
    EXPECT_FALSE(name->parentWidget()->isHidden());
    // Taking the summary away must undo both changes in the open window, not only in one built
    // later.
    w.model->setVantorPackSummary(std::nullopt);
    EXPECT_EQ(view.visibleCardTitles(), kCardsWithoutPack);

    SettingsViewWorld packed(true);
    EXPECT_EQ(packed.make().visibleCardTitles(), withPackCards());
    EXPECT_EQ(SettingsView::packDisplayName(u("반토르 팩 2")), u("반토르 팩 2"));
    EXPECT_EQ(SettingsView::packDisplayName(u("퀼미어 팩 1")), u("반토르팩(개발용) 1.0"));
}

TEST(SettingsView, SubtitlesAndTheFirstCardFollowTrust) {
    SettingsViewWorld w;
    SettingsView& view = w.make();
    EXPECT_EQ(view.card(u("AI 연결과 모델"))->subtitle(),
              u("ChatGPT 계정 또는 API 키를 연결하고 AI 도움에 사용할 모델과 추론 강도를 정합니다."));
    EXPECT_EQ(view.card(u("세션 진단"))->subtitle(), u("문제 상황을 확인할 때 사용할 안전한 상태 요약입니다."));
    DeferredSettingsCard* permission = view.card(u("LibreOffice Writer 연결 권한"));
    EXPECT_EQ(permission->subtitle(), u("선택한 글을 가져오고 결과를 입력하려면 접근성 권한이 필요합니다."));
    // Shown: the trust is asked (without a prompt) and the card follows.
    w.models.trust->trusted = true;
    // The fake's answer is changed before this call because showing the view is what asks for it.
    view.show();
    settleEvents();
    // The test never sets this flag on the model, so true means the view asked and passed the
    // answer on.
    EXPECT_TRUE(w.model->isAccessibilityTrusted());
    EXPECT_EQ(permission->subtitle(), u("접근성 권한이 허용되어 LibreOffice Writer 연결 기능을 사용할 수 있습니다."));
    // The state label below exists only once the card is built; without this stop the lookup would
    // give a null pointer.
    ASSERT_TRUE(permission->isBuilt());
    EXPECT_EQ(view.findChild<QLabel*>(u("scrivel.settings.accessibility.state"))->text(),
              u("LibreOffice Writer의 선택 영역 복사·붙여넣기 기능을 사용할 수 있습니다."));
}

TEST(SettingsView, CardsAreBuiltWhenTheyComeIntoView) {
    SettingsViewWorld w;
    int built = 0;
    SettingsView& view = w.make();
    view.show();
    settleEvents();
    EXPECT_TRUE(view.card(u("LibreOffice Writer 연결 권한"))->isBuilt());
    // This card is fourteenth of sixteen, far below the visible part of a window 700 high, so it
    // must still be unbuilt.
    EXPECT_FALSE(view.card(u("세션 진단"))->isBuilt());
    auto* scroll = view.findChild<QScrollArea*>(u("scrivel.settings.cards"));
    // Jumping to the end of the range brings the late cards into view; the events must run before
    // the card is asked again.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settleEvents();
    EXPECT_TRUE(view.card(u("세션 진단"))->isBuilt());
    (void)built;
}

// Every card made (scrolled through once, with a pack so that all are there): each button is
// named by what it shows, and nothing names the host as it is not named here.
TEST(SettingsView, ButtonsAreNamedByWhatTheyShow) {
    SettingsViewWorld w(true);
    SettingsView& view = w.make();
    view.show();
    settleEvents();
    auto* scroll = view.findChild<QScrollArea*>(u("scrivel.settings.cards"));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settleEvents();
    // The name checks can only see widgets that exist, so they would mean little if the scroll had
    // built nothing.
    ASSERT_TRUE(view.card(u("세션 진단"))->isBuilt());
    // An empty list means that nothing was reported.
    EXPECT_EQ(test::buttonsNamedOtherwise(&view), QStringList());
    EXPECT_EQ(test::hostMisnamed(&view), QStringList());
}

TEST(SettingsView, PresenceAnswerAfterASaveIsDropped) {
    SettingsViewWorld w;
    // Set before the view is shown, since the question goes out with the opening task and would
    // otherwise be answered at once.
    w.keychain.waits = true;
    w.keychain.presence = KeychainStatus::itemNotFound;  // "no key"
    SettingsView& view = w.make();
    view.show();
    settleEvents();
    // The user saves a key while the question is still out.
    view.keyState().raiseRevision();
    // Together with the raised revision this plays a save made during the wait. The late answer
    // says "no key"; if it were applied, the saved flag would fall back to false and the checks at
    // the end would fail.
    view.keyState().setKeySaved(true);
    w.model->setAiHasSavedAPIKey(true);
    w.keychain.release.release();
    // The task is moved out of the view, so it can be waited for only once.
    waitFor(std::move(*view.openingTask()));
    EXPECT_TRUE(view.keyState().keySaved());
    EXPECT_TRUE(w.model->aiHasSavedAPIKey());
}

TEST(SettingsView, PresenceAnswerAndErrorReachTheModel) {
    {
        SettingsViewWorld w;
        w.keychain.presence = KeychainStatus::success;
        SettingsView& view = w.make();
        view.show();
        waitFor(std::move(*view.openingTask()));
        EXPECT_TRUE(view.keyState().keySaved());
        EXPECT_TRUE(w.model->aiHasSavedAPIKey());
    }
    {
        SettingsViewWorld w;
        // A locked store is neither "key" nor "no key": the saved flag stays false and the model
        // gets a message with the reason.
        w.keychain.presence = KeychainStatus::locked;
        SettingsView& view = w.make();
        view.show();
        waitFor(std::move(*view.openingTask()));
        EXPECT_FALSE(view.keyState().keySaved());
        EXPECT_EQ(w.model->aiConnectionMessage(),
                  std::optional<QString>(u("키링에서 API 키를 읽지 못했습니다. 키링이 잠겨 있습니다. ‘암호 및 키’ 앱에서 로그인 키링의 잠금을 풀거나 다시 로그인한 뒤 읽기를 다시 시도해 주세요.")));
    }
}

TEST(SettingsView, PreviewsFollowOnlyRealChanges) {
    SettingsViewWorld w;
    // The returned reference is not needed; the world keeps the view alive, and the previews must
    // follow even though it is never shown.
    w.make();
    w.model->setBibleBodyLayout(w.model->bibleBodyLayout());  // the same value again
    w.model->setCorwellCitationIncludesPage(w.model->corwellCitationIncludesPage());
    EXPECT_EQ(w.biblePreviewRefreshes, 0);
    EXPECT_EQ(w.citationRefreshes, 0);
    // Adding one, like the negation below, gives a value that differs from the current one
    // whatever the default is.
    w.model->setBibleContinuousVerseNumberFontSize(w.model->bibleContinuousVerseNumberFontSize() + 1);
    w.model->setCorwellCitationIncludesPage(!w.model->corwellCitationIncludesPage());
    // One each: a change refreshes its own preview once and leaves the other alone.
    EXPECT_EQ(w.biblePreviewRefreshes, 1);
    EXPECT_EQ(w.citationRefreshes, 1);
}

}  // namespace
}  // namespace qm
