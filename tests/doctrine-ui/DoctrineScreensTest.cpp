// The tab screens over a loaded model: the search count and hint, the comparison of the
// synthetic editions step by step, the library's sections with a bookmark listed and removed,
// and the reader pane's header lines and scroll requests.
#include "DoctrineViewFixture.h"
#include "doctrine-example/DoctrineDisciplineSyntheticExample.h"
#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/DoctrineDisciplineView/CompareScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/LibraryScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"
#include "doctrine-ui/DoctrineDisciplineView/SearchScreen.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListView>
#include <QTabWidget>
#include <QTest>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// Builds a body text hit in e2025, the edition the view selects at the start. The id also gives
// the article label, so id "2" is placed at "제2조"; a test that needs another kind of match changes
// matchLocation afterwards.
SearchResult screenHit(const QString& id, const QString& unitID, const QString& excerpt) {
    SearchResult r;
    r.id = id;
    r.editionID = EditionID(QStringLiteral("e2025"));
    r.regulationID = RegulationID(QStringLiteral("reg"));
    r.unitID = ContentUnitID(unitID);
    r.matchLocation.kind = SearchMatchKind::bodyText;
    r.excerpt = excerpt;
    r.sourcePosition = pos(QStringLiteral("제") + id + QStringLiteral("조"));
    return r;
}

}  // namespace

class DoctrineScreensTest : public DoctrineViewFixture {};

TEST_F(DoctrineScreensTest, SearchShowsTheCountAlwaysAndTheHintOnlyWhenIdleAndEmpty) {
    // Two of the three hits lie in the same unit, so a count of 3 shows that rows stand for hits
    // and not for units.
    source->searchAnswer = {screenHit(QStringLiteral("1"), QStringLiteral("a1"), QStringLiteral("가나다")),
                            screenHit(QStringLiteral("2"), QStringLiteral("a2"), QStringLiteral("본문")),
                            screenHit(QStringLiteral("3"), QStringLiteral("a2"), QStringLiteral("셋째"))};
    auto view = makeView();
    view->show();
    settleEvents();
    // The tab must be in front first, since isVisible() is false for widgets on a hidden page.
    view->tabs()->setCurrentIndex(1);
    auto* search = view->findChild<SearchScreen*>();
    ASSERT_TRUE(search);
    EXPECT_EQ(search->countLabel()->text(), QStringLiteral("검색 결과 0개"));
    EXPECT_TRUE(search->hintLabel()->isVisible());
    EXPECT_FALSE(search->progress()->isVisible());

    // Typing alone starts no search.
    typeText(search->queryField(), QStringLiteral("본문"));
    EXPECT_TRUE(source->searchCalls.empty());
    EXPECT_EQ(view->model().query(), QStringLiteral("본문"));

    source->searchGate = closedGate();
    // search() moves the gate out of the source when it is called, so this copy is the only way
    // left to open it.
    auto gate = source->searchGate;
    QTest::mouseClick(search->searchButton(), Qt::LeftButton);
    settleEvents();
    ASSERT_EQ(source->searchCalls.size(), 1u);
    // The search is now waiting at the gate, which makes the state between the click and the
    // answer visible to the checks.
    EXPECT_TRUE(search->progress()->isVisible());
    EXPECT_FALSE(search->hintLabel()->isVisible());  // searching: no hint, even with no rows
    gate->settle(true);
    settleEvents();
    EXPECT_EQ(search->countLabel()->text(), QStringLiteral("검색 결과 3개"));
    EXPECT_FALSE(search->hintLabel()->isVisible());
    EXPECT_EQ(search->resultList()->model()->rowCount(), 3);

    // One more character drops the rows at once and brings the hint back.
    typeText(search->queryField(), QStringLiteral("x"));
    EXPECT_EQ(search->countLabel()->text(), QStringLiteral("검색 결과 0개"));
    EXPECT_TRUE(search->hintLabel()->isVisible());
    // The changed query clears the old rows but sends nothing; the count of calls is still that of
    // the one click.
    EXPECT_EQ(source->searchCalls.size(), 1u);

    // Return searches; a click on a row opens its unit at the match in the reader tab.
    QTest::keyClick(search->queryField(), Qt::Key_Return);
    settleEvents();
    // The first search used up the gate, so this one is answered without waiting and carries the
    // longer query.
    EXPECT_EQ(source->searchCalls.back().query, QStringLiteral("본문x"));
    // visualRect() is in viewport coordinates, so the click must go to the viewport too. Row 1 is
    // the second hit, whose unit is a2.
    const QRect second = search->resultList()->visualRect(search->resultList()->model()->index(1, 0));
    QTest::mouseClick(search->resultList()->viewport(), Qt::LeftButton, {}, second.center());
    settleEvents();
    ASSERT_TRUE(view->model().currentUnit());
    EXPECT_EQ(view->model().currentUnit()->id.rawValue(), QStringLiteral("a2"));
    EXPECT_EQ(view->tabs()->currentIndex(), 0);
}

TEST(DoctrineSearchRows, ExcerptsAreCutToFourLines) {
    QFont font;
    font.setPixelSize(14);
    const int width = 120;
    // Eight characters repeated 40 times make 320, far more than four lines of 120 pixels can hold
    // at this size, so the cut is sure to happen.
    const QString longExcerpt = QString(QStringLiteral("가나다라마바사 ")).repeated(40);
    const QStringList lines = DoctrineSearchResultDelegate::excerptLines(longExcerpt, font, width);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
    // One pixel is allowed for rounding, as QFontMetrics gives whole pixels. The last line is
    // included, so the ellipsis must fit within the width as well.
    for (const QString& line : lines) EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), width + 1);
    // A text that fits comes back as a single line with no ellipsis.
    EXPECT_EQ(DoctrineSearchResultDelegate::excerptLines(QStringLiteral("짧은 발췌"), font, width),
              QStringList({QStringLiteral("짧은 발췌")}));
}

// The labels are sorted by their Korean text, not by the order of the enum or of the set as
// written here: "번호 변경" comes before "병합", and "분할" before "삭제" and "신설".
TEST(DoctrineCompareHeading, LabelsAreInCodePointOrder) {
    using C = ComparisonChange;
    // The index counts from zero and the heading from one, so index 2 of 7 reads "3 / 7".
    const std::tuple<int64_t, size_t, ComparisonChangeSet, const char*> cases[] = {
        {0, 3, {C::modified, C::moved, C::renumbered}, "1 / 3 · 번호 변경 · 수정 · 이동"},
        {0, 1, {C::merged, C::renumbered}, "1 / 1 · 번호 변경 · 병합"},
        {2, 7, {C::moved, C::modified}, "3 / 7 · 수정 · 이동"},
        {1, 2, {C::reviewRequired}, "2 / 2 · 확인 필요"},
        {0, 1, {C::added, C::deleted, C::split}, "1 / 1 · 분할 · 삭제 · 신설"},
    };
    for (const auto& [index, count, changes, text] : cases)
        EXPECT_EQ(CompareScreen::heading(index, count, changes), QString::fromUtf8(text));
}

TEST(DoctrineSyntheticScreens, Compare2023To2025StepsThroughThreeResults) {
    // This runs on the example's own editions and its own view, without the fixture's source and
    // host.
    DoctrineDisciplineSyntheticExample example;
    example.resize(1000, 700);
    example.show();
    settleEvents();
    auto& view = example.view();
    auto& model = view.model();
    ASSERT_EQ(model.loadState().kind, DoctrineDataLoadState::Kind::ready);
    EXPECT_TRUE(view.noticeLabel()->isVisible());
    EXPECT_EQ(view.noticeLabel()->text(),
              QStringLiteral("합성 검증 예시 · 실제 교리와 장정 원문이 아닙니다. 실제 문서·클립보드에 쓰지 않습니다."));
    view.tabs()->setCurrentIndex(2);
    settleEvents();
    auto* compare = view.findChild<CompareScreen*>();
    ASSERT_TRUE(compare);
    EXPECT_EQ(compare->fromPicker()->currentText(), QStringLiteral("2023판 합성 예시"));
    EXPECT_EQ(compare->toPicker()->currentText(), QStringLiteral("2025판 합성 예시"));

    // The label is looked up afresh on each call, so no pointer to it is kept while the result
    // area changes. With no heading the text is empty, and the comparison fails instead of
    // crashing.
    auto headingText = [&] {
        auto* heading = compare->resultArea()->findChild<QLabel*>(QStringLiteral("doctrine.compare.heading"));
        return heading ? heading->text() : QString();
    };
    // isVisibleTo() asks whether the label would show within the compare screen. The exact wording
    // is checked too, so a label with other text does not count as the warning.
    auto warningShown = [&] {
        auto* warning = compare->resultArea()->findChild<QLabel*>(QStringLiteral("doctrine.compare.warning"));
        return warning && warning->isVisibleTo(compare) && warning->text() == QStringLiteral("대응 관계를 확인해야 합니다. 신설·삭제로 단정하지 않습니다.");
    };
    EXPECT_EQ(headingText(), QStringLiteral("1 / 3 · 번호 변경 · 수정 · 이동"));
    EXPECT_FALSE(warningShown());
    // Stepping does not wrap round: the first result has no previous one, and the third has no
    // next.
    EXPECT_FALSE(compare->previousButton()->isEnabled());
    EXPECT_TRUE(compare->nextButton()->isEnabled());

    QTest::mouseClick(compare->nextButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(headingText(), QStringLiteral("2 / 3 · 확인 필요"));
    EXPECT_TRUE(warningShown());
    // An unpaired unit: one side has no counterpart.
    EXPECT_TRUE(visibleTexts(compare->resultArea()).contains(QStringLiteral("대응 원문이 없습니다. 위의 검토 상태와 근거를 확인하세요.")));

    QTest::mouseClick(compare->nextButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(headingText(), QStringLiteral("3 / 3 · 확인 필요"));
    EXPECT_TRUE(warningShown());
    EXPECT_FALSE(compare->nextButton()->isEnabled());
    EXPECT_TRUE(compare->previousButton()->isEnabled());

    // A filter shows its first match; one nobody carries gives the empty state.
    Q_EMIT compare->filterPicker()->activated(compare->filterPicker()->findText(QStringLiteral("수정")));
    settleEvents();
    EXPECT_EQ(model.comparisonIndex(), 0);
    EXPECT_EQ(headingText(), QStringLiteral("1 / 1 · 번호 변경 · 수정 · 이동"));
    // None of the three results is a merge, so both step buttons must go off together with the
    // heading.
    Q_EMIT compare->filterPicker()->activated(compare->filterPicker()->findText(QStringLiteral("병합")));
    settleEvents();
    EXPECT_TRUE(visibleTexts(compare->resultArea()).contains(QStringLiteral("표시할 비교 항목이 없습니다")));
    EXPECT_FALSE(compare->previousButton()->isEnabled());
    EXPECT_FALSE(compare->nextButton()->isEnabled());

    // The same edition on both sides: nothing to compare, no error.
    Q_EMIT compare->filterPicker()->activated(0);
    Q_EMIT compare->fromPicker()->activated(compare->fromPicker()->findText(QStringLiteral("2025판 합성 예시")));
    settleEvents();
    EXPECT_TRUE(model.comparisons().empty());
    EXPECT_TRUE(visibleTexts(compare->resultArea()).contains(QStringLiteral("표시할 비교 항목이 없습니다")));
    // Equal editions are an ordinary choice, so the model must not report them through its
    // message.
    EXPECT_FALSE(model.message().has_value());
}

TEST(DoctrineSyntheticScreens, ABookmarkIsListedAndRemoved) {
    DoctrineDisciplineSyntheticExample example;
    example.resize(1000, 700);
    example.show();
    settleEvents();
    auto& view = example.view();
    auto* reader = view.findChild<ReaderScreen*>();
    auto* library = view.findChild<LibraryScreen*>();
    ASSERT_TRUE(reader && library);
    EXPECT_EQ(reader->bookmarkButton()->text(), QStringLiteral("즐겨찾기"));
    // The same button adds and removes the bookmark, and its text tells which of the two the next
    // click will do.
    QTest::mouseClick(reader->bookmarkButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(reader->bookmarkButton()->text(), QStringLiteral("즐겨찾기 해제"));

    view.tabs()->setCurrentIndex(3);
    settleEvents();
    QStringList texts = visibleTexts(library->content());
    EXPECT_FALSE(texts.contains(QStringLiteral("저장한 항목이 없습니다.")));
    // The entry shows the regulation with the article, and the edition separately, so the same
    // article in two editions can be told apart.
    EXPECT_TRUE(texts.contains(QStringLiteral("검증용 규정 A › 제1조")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2025판 합성 예시")));
    auto* remove = childNamed<QPushButton>(library->content(), QStringLiteral("제거"));
    ASSERT_TRUE(remove);
    QTest::mouseClick(remove, Qt::LeftButton);
    settleEvents();
    EXPECT_TRUE(view.model().library().bookmarks.empty());
    // The list of texts is a snapshot, so it has to be read again after the removal.
    texts = visibleTexts(library->content());
    EXPECT_TRUE(texts.contains(QStringLiteral("저장한 항목이 없습니다.")));
    // With the only bookmark gone there must be no remove button left in the library.
    EXPECT_FALSE(childNamed<QPushButton>(library->content(), QStringLiteral("제거")));
    // The recent item and the edition's last position are still there.
    EXPECT_FALSE(texts.contains(QStringLiteral("최근 읽은 항목이 없습니다.")));
}

TEST_F(DoctrineScreensTest, ReaderPaneShowsTheEditionLineAndCentresViewTargets) {
    auto view = makeView();
    view->show();
    settleEvents();
    auto* reader = view->findChild<ReaderScreen*>();
    ASSERT_TRUE(reader);
    EXPECT_TRUE(visibleTexts(reader->readerPane()).contains(QStringLiteral("e2025 판 · 공식 웹 게시일 2024-05-28")));
    // Scroll targets are found by name, and the result is checked for null before the next line
    // casts it and reads its text.
    ASSERT_TRUE(reader->scrollTarget(QStringLiteral("regulation")));
    EXPECT_EQ(qobject_cast<QLabel*>(reader->scrollTarget(QStringLiteral("regulation")))->text(), QStringLiteral("규정"));

    // A heading hit asks for a view target; the screen carries it out and completes it.
    SearchResult hit = screenHit(QStringLiteral("h"), QStringLiteral("a1"), QStringLiteral("총칙"));
    // screenHit() gives a body text match; as a hierarchy title with component s1 the same hit
    // must lead to the target "heading:s1".
    hit.matchLocation.kind = SearchMatchKind::hierarchyTitle;
    hit.matchLocation.hierarchyComponentID = QStringLiteral("s1");
    auto& model = view->model();
    // open() is run to its end here, but the screen has not yet acted on the request. The request
    // can therefore be read before settleEvents() lets the screen scroll and clear it.
    qm::waitFor(model.open(ContentUnitID(QStringLiteral("a1")), hit));
    ASSERT_TRUE(model.readerScrollRequest());
    EXPECT_EQ(model.readerScrollRequest()->targetID, QStringLiteral("heading:s1"));
    settleEvents();
    // Both the generation and the request must be gone; one left behind would mean the model still
    // thinks a scroll is under way.
    EXPECT_FALSE(model.programmaticScrollGeneration().has_value());  // completed
    EXPECT_FALSE(model.readerScrollRequest().has_value());
}
