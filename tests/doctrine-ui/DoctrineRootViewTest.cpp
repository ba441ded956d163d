// The reader's root view: its three states, the details of the unavailable state, loading on
// showing and at each new reload generation, the notice, the edition picker, the text size
// slider and the tabs bound to the model.
#include "DoctrineViewFixture.h"

#include <QComboBox>
#include <QPointer>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// Used where there is no pack to open at all, as against the next text, where a pack or corpus
// exists but fails its checks.
const QString kNothingInstalled =
    QStringLiteral("현재 검증과 배포 허가를 마친 전문 자료가 없습니다. 전문·검색·비교·인용을 아직 사용할 수 없습니다.");
const QString kUnreadable = QStringLiteral(
    "자료를 읽거나 검증하지 못했습니다. 잘못된 원문을 표시하지 않도록 열기를 중단했습니다. 자료 상태를 다시 확인하세요.");

// The reference points to one of the two constants above, which outlive the local tables built
// from them.
struct DetailCase {
    DoctrineDataSourceError error;
    const QString& detail;
};

}  // namespace

// The first six errors mean that nothing usable is installed, the last four that data was found
// but could not be read or verified. Two similar kinds fall on different sides: noActivePack
// counts as nothing installed, noValidActiveOrPreviousPack as unreadable.
TEST(DoctrineRootView, UnavailableDetailFollowsTheError) {
    using K = DataPackError::Kind;
    const DetailCase cases[] = {
        {DoctrineDataSourceError::notLoaded(), kNothingInstalled},
        {DoctrineDataSourceError::missingCorpusFile(), kNothingInstalled},
        {DoctrineDataSourceError::dataPack(DataPackError::plain(K::missingManifest)), kNothingInstalled},
        {DoctrineDataSourceError::dataPack(DataPackError::plain(K::notValidated)), kNothingInstalled},
        {DoctrineDataSourceError::dataPack(DataPackError::plain(K::distributionRightsNotApproved)), kNothingInstalled},
        {DoctrineDataSourceError::dataPack(DataPackError::plain(K::noActivePack)), kNothingInstalled},
        {DoctrineDataSourceError::dataPack(DataPackError::withText(K::checksumMismatch, QStringLiteral("corpus.json"))),
         kUnreadable},
        {DoctrineDataSourceError::dataPack(DataPackError::plain(K::noValidActiveOrPreviousPack)), kUnreadable},
        {DoctrineDataSourceError::malformedCorpus(QStringLiteral("bad")), kUnreadable},
        {DoctrineDataSourceError::invalidCorpus({}), kUnreadable},
    };
    // The error's own text is added to the failure, since the loop would otherwise not show which
    // row broke.
    for (const auto& c : cases) EXPECT_EQ(DoctrineDisciplineView::unavailableDetail(c.error), c.detail) << c.error.what();
}

class DoctrineRootViewTest : public DoctrineViewFixture {};

TEST_F(DoctrineRootViewTest, UnavailableSourceShowsTitleDetailRetryAndPublisherLink) {
    using K = DataPackError::Kind;
    const std::pair<DataPackError, QString> cases[] = {
        {DataPackError::plain(K::noActivePack), kNothingInstalled},
        {DataPackError::withText(K::checksumMismatch, QStringLiteral("corpus.json")), kUnreadable},
    };
    for (const auto& [error, detail] : cases) {
        // The answer has to be in place before show(), because showing the view is what starts the
        // load.
        source->stateAfterLoad = DoctrineDataLoadState::unavailable(DoctrineDataSourceError::dataPack(error));
        auto view = makeView();
        view->show();
        settleEvents();
        // Page 1 is the unavailable state; 0 is progress and 2 the reader.
        EXPECT_EQ(view->states()->currentIndex(), 1);
        const QStringList texts = visibleTexts(view->states()->currentWidget());
        EXPECT_TRUE(texts.contains(QStringLiteral("교리와 장정 자료를 열 수 없습니다")));
        EXPECT_TRUE(texts.contains(detail)) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("검증용 규정 A")));  // no partial text
    }
    // The link opens the publisher's page; the retry loads again.
    auto view = makeView();
    // The source still answers with the checksum error from the last round, so this view also ends
    // on the unavailable page, where both buttons are.
    view->show();
    settleEvents();
    // The views before this one have loaded too, so the retry is measured against the count so
    // far.
    const int loadsBefore = source->loads;
    QTest::mouseClick(view->officialLinkButton(), Qt::LeftButton);
    ASSERT_EQ(urls->opened.size(), 1u);
    EXPECT_EQ(urls->opened[0], QUrl(officialEditionURL));
    QTest::mouseClick(view->retryButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(source->loads, loadsBefore + 1);
}

TEST_F(DoctrineRootViewTest, LoadingAndNotLoadedShowTheProgress) {
    // load() takes the gate out of the source when it starts, so the test keeps its own copy to
    // open later.
    const ReaderGate held = closedGate();
    source->loadGate = held;
    auto view = makeView();
    EXPECT_FALSE(view->model().isActive());        // nothing is loaded before the view is shown
    EXPECT_EQ(view->states()->currentIndex(), 0);  // notLoaded
    view->show();
    settleEvents();
    EXPECT_EQ(view->model().loadState().kind, DoctrineDataLoadState::Kind::loading);
    EXPECT_EQ(view->states()->currentIndex(), 0);
    EXPECT_TRUE(visibleTexts(view->states()->currentWidget()).contains(QStringLiteral("교리와 장정 자료를 확인하는 중")));
    // The load still holds the model; once it ends, the model goes with it.
    QPointer<DoctrineDisciplineModel> model(&view->model());
    // The view goes while its load is still waiting. The QPointer shows that the model lives on
    // until the gate opens, so the resumed load does not touch a destroyed object.
    view.reset();
    ASSERT_TRUE(model);
    held->settle(true);
    settleEvents();
    // A deleteLater() waits for an event loop to handle it, so the deferred deletes are sent by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // no event loop runs here
    EXPECT_FALSE(model);
}

TEST_F(DoctrineRootViewTest, ANewReloadGenerationLoadsOnceAndHidingDeactivates) {
    // The view starts at generation 4, and showing it makes the first load. From then on only a
    // changed value loads again: 5 brings the count to 2, and a second 5 leaves it there.
    auto view = makeView(std::nullopt, 4);
    view->show();
    settleEvents();
    EXPECT_EQ(source->loads, 1);
    EXPECT_EQ(view->states()->currentIndex(), 2);
    view->setReloadGeneration(4);  // the same value: no load
    settleEvents();
    EXPECT_EQ(source->loads, 1);
    view->setReloadGeneration(5);
    settleEvents();
    EXPECT_EQ(source->loads, 2);
    view->setReloadGeneration(5);
    settleEvents();
    EXPECT_EQ(source->loads, 2);

    view->hide();
    EXPECT_FALSE(view->model().isActive());
    view->show();
    settleEvents();
    // Showing the view again loads although the generation is still 5, so the count goes to 3.
    // Code that hides and shows the view must expect a fresh load each time.
    EXPECT_EQ(source->loads, 3);
    EXPECT_TRUE(view->model().isActive());
}

TEST_F(DoctrineRootViewTest, TheNoticeIsShownWheneverPresentEvenEmpty) {
    // The middle case is an optional that holds a null string, which counts as present. Testing
    // the text for emptiness instead of the optional would hide the label here.
    const std::pair<std::optional<QString>, bool> cases[] = {
        {std::nullopt, false}, {QString(), true}, {QStringLiteral("합성 예시"), true}};
    for (const auto& [notice, shown] : cases) {
        auto view = makeView(notice);
        view->show();
        settleEvents();
        EXPECT_EQ(view->noticeLabel()->isVisible(), shown) << (notice ? notice->toStdString() : "absent");
        if (notice) { EXPECT_EQ(view->noticeLabel()->text(), *notice); }
    }
}

TEST_F(DoctrineRootViewTest, ControlsAreBoundToTheModel) {
    auto view = makeView();
    view->show();
    settleEvents();
    auto& model = view->model();

    QSlider* slider = view->textSizeSlider();
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("원문 글자 크기"));
    // The slider works in hundredths of a point, as 2150 giving 21.5 shows. Its two ends are the
    // model's limits, 13 and 30.
    slider->setValue(slider->maximum());
    EXPECT_DOUBLE_EQ(model.textSize(), 30.0);
    slider->setValue(slider->minimum());
    EXPECT_DOUBLE_EQ(model.textSize(), 13.0);
    slider->setValue(2150);
    EXPECT_DOUBLE_EQ(model.textSize(), 21.5);  // continuous, no step

    QTabWidget* tabs = view->tabs();
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(QStringList({tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}),
              QStringList({QStringLiteral("전문"), QStringLiteral("검색"), QStringLiteral("개정 비교"), QStringLiteral("보관함")}));
    // The binding runs both ways: a tab set in the model moves the widget, and a change in the
    // widget reaches the model.
    model.setTab(DoctrineReaderTab::compare);
    EXPECT_EQ(tabs->currentIndex(), 2);
    tabs->setCurrentIndex(3);
    EXPECT_EQ(model.tab(), DoctrineReaderTab::library);
}

TEST_F(DoctrineRootViewTest, TheEditionPickerNeverWritesTheSelectionItself) {
    auto view = makeView();
    view->show();
    settleEvents();
    QComboBox* picker = view->editionPicker();
    ASSERT_EQ(picker->count(), 2);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("e2025 판"));  // newest first
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("e2025"));

    // The gate stops the change of edition while the contents are being fetched, so the checks
    // below see the picker before the load has finished.
    source->tocGates[QStringLiteral("e2023")] = closedGate();
    // Emitting the signal does not move the combo box itself. It can therefore show e2023
    // afterwards only if the view took the new selection from the model.
    Q_EMIT picker->activated(1);  // the user chooses 2023
    settleEvents();
    EXPECT_EQ(view->model().selectedEditionID(), std::optional(EditionID(QStringLiteral("e2023"))));
    EXPECT_EQ(picker->currentData().toString(), QStringLiteral("e2023"));  // the model published it
    source->tocGates[QStringLiteral("e2023")]->settle(true);
    settleEvents();
    // The unit follows only once the contents have arrived, so it is checked after the gate is
    // opened and the events have run.
    ASSERT_TRUE(view->model().currentUnit());
    EXPECT_EQ(view->model().currentUnit()->id.rawValue(), QStringLiteral("b1"));
}
