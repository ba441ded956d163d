// The comparison's two sides follow the model in place: a change that keeps the shown result
// (a filter it passes, a position past the end, a renamed edition, the reader's highlight or
// scroll request, the text size) keeps both sides, the user's selection and each side's scroll
// position; another result shows its own units from the top. The sides never take the reader's
// mark or scroll request.
#include "DoctrineViewFixture.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/DoctrineDisciplineView/CompareScreen.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// Each test builds synthetic comparison results, shows them in a real view and reads the widgets
// back after each change. The text, unit and result helpers nest to make the answer that the
// fixture's constructor gives the source, so it is in place before a test makes its view. The
// tests then switch to the tab at index 2, find the compare screen and look blocks up by id. A
// repeated lookup tells a kept widget from a rebuilt one, because the pointers can be compared.
QString compareSidesLongText(const QString& word) {
    QString text;
    // With a one-character word a sentence has 20 characters, or 21 from number 10 on, so the text
    // runs to 1250 characters and overflows a low window. The word goes in first: a word holding
    // its own %2 would also take the number.
    for (int i = 0; i < 60; ++i) text += QStringLiteral("%1 비교 문단의 %2번째 문장입니다. ").arg(word).arg(i);
    return text;
}

// The single block's id is the unit id plus ".p1", so unit "old" is found later as "old.p1". All
// units share the regulation "reg" and differ in edition.
ContentUnit compareSidesUnit(const QString& id, const QString& edition, const QString& text) {
    return unit(id, edition, QStringLiteral("reg"), {textBlock(id + QStringLiteral(".p1"), text)},
                {HierarchyComponent{id + QStringLiteral(".c"), HierarchyKind::chapter, id + QStringLiteral(" 장")}});
}

// Takes both unit lists by value and moves them in, so callers can pass temporaries. Fields not
// set here keep what default construction gives them.
DoctrineComparisonResult compareSidesResult(const QString& id, std::vector<ContentUnit> left,
                                            std::vector<ContentUnit> right, ComparisonChangeSet changes) {
    DoctrineComparisonResult r;
    r.id = CrosswalkID(id);
    r.sourceUnits = std::move(left);
    r.targetUnits = std::move(right);
    r.changes = changes;
    r.reviewStatus = CrosswalkReviewStatus::reviewed;
    return r;
}

// Goes through the widget tree under the result area, hidden widgets included. A null answer
// therefore means the block is gone, not merely out of sight, provided pending events were settled
// first.
DoctrineSelectableTextView* compareSidesBlock(CompareScreen* compare, const QString& blockID) {
    for (auto* body : compare->resultArea()->findChildren<DoctrineUnitBody*>())
        for (auto* view : body->textBlocks())
            if (view->block().blockID.rawValue() == blockID) return view;
    return nullptr;
}

// The side's own scroll bar: the first scroll area around the view.
QScrollBar* compareSidesBar(QWidget* view) {
    // Climbs from the view's parent and stops at the nearest QScrollArea. A null view skips the
    // loop and yields null, as does a view with no such ancestor.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area->verticalScrollBar();
    return nullptr;
}

// Reads the character formats stored in the document, fragment by fragment, and returns the orange
// pieces in text order. An empty list means no text is set in that colour.
QStringList compareSidesOrange(DoctrineSelectableTextView* view) {
    QStringList out;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == DoctrineTextStyle::orange()) out << it.fragment().text();
    return out;
}

// A missing label gives an empty string, so a heading check fails with a readable difference
// instead of crashing on a null pointer.
QString compareSidesHeading(CompareScreen* compare) {
    auto* heading = compare->resultArea()->findChild<QLabel*>(QStringLiteral("doctrine.compare.heading"));
    return heading ? heading->text() : QString();
}

}  // namespace

class CompareSidesTest : public DoctrineViewFixture {
protected:
    CompareSidesTest() {
        // The order matters: the long, modified pair is result 1 of 2 and the short, moved pair is
        // result 2. The unit ids differ between the pairs, so a block id alone tells which result
        // is on screen.
        source->comparisonAnswer = {
            compareSidesResult(QStringLiteral("x-long"),
                               {compareSidesUnit(QStringLiteral("old"), QStringLiteral("e2023"),
                                                 compareSidesLongText(QStringLiteral("옛")))},
                               {compareSidesUnit(QStringLiteral("new"), QStringLiteral("e2025"),
                                                 compareSidesLongText(QStringLiteral("새")))},
                               {ComparisonChange::modified}),
            compareSidesResult(QStringLiteral("x-short"),
                               {compareSidesUnit(QStringLiteral("old2"), QStringLiteral("e2023"), QStringLiteral("옛 짧은 글"))},
                               {compareSidesUnit(QStringLiteral("new2"), QStringLiteral("e2025"), QStringLiteral("새 짧은 글"))},
                               {ComparisonChange::moved}),
        };
    }
};

// The steps build on one another: the filter chosen first is still active when the position,
// editions, highlight and text size change. The selection and both scroll values are set once,
// before the first step.
TEST_F(CompareSidesTest, AChangeThatKeepsTheResultKeepsBothSidesTheSelectionAndTheScrollPositions) {
    auto view = makeView();
    view->resize(1000, 520);  // short enough that both sides scroll
    view->show();
    settleEvents();
    auto& model = view->model();
    view->tabs()->setCurrentIndex(2);
    // Several rounds, since work done in one round may queue more for the next. The heading check
    // below then confirms that both results have arrived.
    for (int i = 0; i < 3; ++i) settleEvents();
    auto* compare = view->findChild<CompareScreen*>();
    ASSERT_TRUE(compare);
    ASSERT_EQ(compareSidesHeading(compare), QStringLiteral("1 / 2 · 수정"));
    DoctrineSelectableTextView* left = compareSidesBlock(compare, QStringLiteral("old.p1"));
    DoctrineSelectableTextView* right = compareSidesBlock(compare, QStringLiteral("new.p1"));
    ASSERT_TRUE(left && right);
    QScrollBar* leftBar = compareSidesBar(left);
    QScrollBar* rightBar = compareSidesBar(right);
    ASSERT_TRUE(leftBar && rightBar);
    // Two separate bars are a precondition: with a shared one, the values 40 and 60 could not both
    // hold.
    ASSERT_NE(leftBar, rightBar);
    // A scroll bar clamps its value to its range, so the maximum must exceed the largest position
    // set below.
    ASSERT_GT(leftBar->maximum(), 60);
    ASSERT_GT(rightBar->maximum(), 60);

    QTextCursor cursor(left->document());
    // In "옛 비교 문단의…" position 0 is the word and 1 the space, so moving the cursor from 2 to 4 with
    // the anchor kept selects "비교".
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // The cursor is a separate object; the view's own selection changes only when it is handed
    // back.
    left->setTextCursor(cursor);
    // The two sides get different values, so swapped or copied positions would show up.
    leftBar->setValue(40);
    rightBar->setValue(60);

    // What the user sees now: the shown sides' blocks, their selection and their scroll bars.
    auto expectKept = [&](const char* step) {
        // Names the step in each failure message, since the same checks run after several changes.
        // An ASSERT in here leaves only the lambda, and the test goes on.
        SCOPED_TRACE(step);
        // The blocks are looked up again and read through the new pointers, because the earlier
        // ones would dangle if a change had rebuilt the sides.
        DoctrineSelectableTextView* shownLeft = compareSidesBlock(compare, QStringLiteral("old.p1"));
        DoctrineSelectableTextView* shownRight = compareSidesBlock(compare, QStringLiteral("new.p1"));
        ASSERT_TRUE(shownLeft && shownRight);
        EXPECT_EQ(shownLeft->textCursor().selectedText(), QStringLiteral("비교"));
        ASSERT_TRUE(compareSidesBar(shownLeft) && compareSidesBar(shownRight));
        EXPECT_EQ(compareSidesBar(shownLeft)->value(), 40);
        EXPECT_EQ(compareSidesBar(shownRight)->value(), 60);
        // Equal pointers show that the widgets themselves stayed, not that new ones were given the
        // old selection and position.
        EXPECT_EQ(shownLeft, left);
        EXPECT_EQ(shownRight, right);
    };

    // A filter the shown result passes: the heading counts anew, the sides stay.
    Q_EMIT compare->filterPicker()->activated(compare->filterPicker()->findText(QStringLiteral("수정")));
    settleEvents();
    // Only the first result carries the modified change, so the total falls from 2 to 1 while the
    // position stays 1.
    EXPECT_EQ(compareSidesHeading(compare), QStringLiteral("1 / 1 · 수정"));
    expectKept("filter");

    // A position past the end still shows the one result.
    model.setComparisonIndex(4);
    settleEvents();
    EXPECT_EQ(compareSidesHeading(compare), QStringLiteral("1 / 1 · 수정"));
    expectKept("position");

    // A renamed edition retitles its side in place.
    auto editions = model.editions();
    auto older = std::find_if(editions.begin(), editions.end(),
                              [](const Edition& e) { return e.id.rawValue() == QStringLiteral("e2023"); });
    // Must stop the test here: the next line writes through the iterator, which is invalid at the
    // end of the list.
    ASSERT_NE(older, editions.end());
    older->displayName = QStringLiteral("2023년 개정판");
    // The edit was made on a copy of the list, so the model learns of the new name only through
    // this call.
    model.setEditions(editions);
    settleEvents();
    EXPECT_TRUE(visibleTexts(compare->resultArea()).contains(QStringLiteral("2023년 개정판")));
    EXPECT_FALSE(visibleTexts(compare->resultArea()).contains(QStringLiteral("e2023 판")));
    expectKept("editions");

    // The reader's mark and scroll request are not the comparison's.
    SearchResult hit;
    hit.id = QStringLiteral("compare-hit");
    hit.editionID = EditionID(QStringLiteral("e2025"));
    hit.regulationID = RegulationID(QStringLiteral("reg"));
    // The hit points at a unit and block that the right side is showing, and its range {0, 1}
    // covers "새". If the comparison took the mark, that first character would turn orange.
    hit.unitID = ContentUnitID(QStringLiteral("new"));
    hit.matchLocation.kind = SearchMatchKind::bodyText;
    hit.matchLocation.blockID = ContentBlockID(QStringLiteral("new.p1"));
    hit.matchLocation.originalTextRange = TextOffsetRange{0, 1};
    hit.excerpt = QStringLiteral("새");
    hit.sourcePosition = pos(QStringLiteral("제1조"));
    model.setHighlight(hit);
    // Names the same shown block, so a side that obeyed the request could leave its position of
    // 60.
    model.setReaderScrollRequest(DoctrineReaderScrollRequest{7, QStringLiteral("new.p1"),
                                                             ContentBlockID(QStringLiteral("new.p1")), int64_t(300)});
    for (int i = 0; i < 3; ++i) settleEvents();
    expectKept("reader's highlight and scroll request");
    // The mark is looked for in the drawn text first, then in each body's content. The scroll
    // request is checked in the bodies and in the block itself.
    EXPECT_TRUE(compareSidesOrange(right).isEmpty());
    for (auto* body : compare->resultArea()->findChildren<DoctrineUnitBody*>()) {
        EXPECT_FALSE(body->content().highlight.has_value());
        EXPECT_FALSE(body->content().scrollRequest.has_value());
        EXPECT_EQ(body->content().contentGeneration, 0);
    }
    EXPECT_FALSE(right->block().scrollRequest.has_value());

    // A new text size sets the text anew; each side keeps its place.
    const double size = model.textSize() + 4;
    model.setTextSize(size);
    settleEvents();
    // Here the text views may be new objects, so they are not compared with the old pointers. What
    // must survive is the left scroll bar itself and the value on each side.
    DoctrineSelectableTextView* resized = compareSidesBlock(compare, QStringLiteral("old.p1"));
    ASSERT_TRUE(resized);
    DoctrineSelectableTextView* resizedRight = compareSidesBlock(compare, QStringLiteral("new.p1"));
    ASSERT_TRUE(resizedRight && compareSidesBar(resized) && compareSidesBar(resizedRight));
    EXPECT_EQ(compareSidesBar(resized), leftBar);
    EXPECT_EQ(compareSidesBar(resized)->value(), 40);
    EXPECT_EQ(compareSidesBar(resizedRight)->value(), 60);
    EXPECT_EQ(resized->block().size, size);
    for (auto* body : compare->resultArea()->findChildren<DoctrineUnitBody*>()) EXPECT_EQ(body->content().size, size);
}

TEST_F(CompareSidesTest, AnotherResultShowsItsOwnUnitsFromTheTop) {
    auto view = makeView();
    view->resize(1000, 520);
    view->show();
    settleEvents();
    view->tabs()->setCurrentIndex(2);
    for (int i = 0; i < 3; ++i) settleEvents();
    auto* compare = view->findChild<CompareScreen*>();
    ASSERT_TRUE(compare);
    DoctrineSelectableTextView* left = compareSidesBlock(compare, QStringLiteral("old.p1"));
    ASSERT_TRUE(left);
    QScrollBar* leftBar = compareSidesBar(left);
    ASSERT_TRUE(leftBar);
    // A position other than 0 is needed first, or the later checks for 0 would hold without any
    // reset.
    leftBar->setValue(40);

    QTest::mouseClick(compare->nextButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(compareSidesHeading(compare), QStringLiteral("2 / 2 · 이동"));
    // Both long blocks must have left the tree before the short ones are read; the lookup would
    // find them even if they were only hidden.
    EXPECT_FALSE(compareSidesBlock(compare, QStringLiteral("old.p1")));
    EXPECT_FALSE(compareSidesBlock(compare, QStringLiteral("new.p1")));
    DoctrineSelectableTextView* shortLeft = compareSidesBlock(compare, QStringLiteral("old2.p1"));
    DoctrineSelectableTextView* shortRight = compareSidesBlock(compare, QStringLiteral("new2.p1"));
    ASSERT_TRUE(shortLeft && shortRight);
    EXPECT_EQ(shortLeft->toPlainText(), QStringLiteral("옛 짧은 글"));
    EXPECT_EQ(shortRight->toPlainText(), QStringLiteral("새 짧은 글"));
    ASSERT_TRUE(compareSidesBar(shortLeft));
    EXPECT_EQ(compareSidesBar(shortLeft)->value(), 0);

    // And back: the long units again, from the top.
    QTest::mouseClick(compare->previousButton(), Qt::LeftButton);
    settleEvents();
    EXPECT_EQ(compareSidesHeading(compare), QStringLiteral("1 / 2 · 수정"));
    DoctrineSelectableTextView* again = compareSidesBlock(compare, QStringLiteral("old.p1"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->toPlainText().startsWith(QStringLiteral("옛 비교 문단의 0번째 문장입니다.")));
    ASSERT_TRUE(compareSidesBar(again));
    // The long text has room for position 40 again, so 0 here shows that the earlier place was not
    // restored. The short text alone could not show this, as its range may be too small to hold
    // 40.
    EXPECT_EQ(compareSidesBar(again)->value(), 0);
    EXPECT_FALSE(compareSidesBlock(compare, QStringLiteral("old2.p1")));
}
