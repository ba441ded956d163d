// The reader pane follows the model in place: a new highlight keeps the page, the reader's
// selection and the scroll position; another unit shows its own text; an exact scroll request
// made after the unit is shown still reaches the paragraph's text block.
#include "DoctrineViewFixture.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/DoctrineDisciplineView/ReaderScreen.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace doctrine;
using namespace doctrine::test;

namespace {

// The block is optional because a title hit has none, while the range is needed for every hit, as
// it decides which characters are marked. The edition and regulation are fixed, so the unit passed
// in must belong to them.
SearchResult readerPaneHit(SearchMatchKind kind, const QString& unitID, std::optional<QString> block,
                           TextOffsetRange range) {
    SearchResult r;
    r.id = QStringLiteral("pane-hit");
    r.editionID = EditionID(QStringLiteral("e2025"));
    r.regulationID = RegulationID(QStringLiteral("reg"));
    r.unitID = ContentUnitID(unitID);
    r.matchLocation.kind = kind;
    if (block) r.matchLocation.blockID = ContentBlockID(*block);
    r.matchLocation.originalTextRange = range;
    r.excerpt = QStringLiteral("발췌");
    r.sourcePosition = pos(QStringLiteral("제1조"));
    return r;
}

// The text a block's document draws in orange.
QStringList readerPaneOrange(DoctrineSelectableTextView* view) {
    QStringList out;
    // A fragment is a run of characters with one format, so an unbroken mark within a text block
    // comes back as a single string. An empty list means that nothing is marked.
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().foreground().color() == DoctrineTextStyle::orange()) out << it.fragment().text();
    return out;
}

// Looks through the text blocks of the body now shown and gives null if there is no body or no
// such block. The tests compare the pointers it returns: the same pointer before and after a
// change means the widget was kept, not rebuilt.
DoctrineSelectableTextView* readerPaneBlock(ReaderScreen* reader, const QString& blockID) {
    auto* body = reader->findChild<DoctrineUnitBody*>();
    if (!body) return nullptr;
    for (auto* view : body->textBlocks())
        if (view->block().blockID.rawValue() == blockID) return view;
    return nullptr;
}

// The sentences are numbered from 0 to 59, so a search for one number finds a single place deep
// inside the paragraph.
QString readerPaneLongText() {
    QString text;
    for (int i = 0; i < 60; ++i) text += QStringLiteral("긴 합성 문단의 %1번째 문장입니다. ").arg(i);
    return text;
}

}  // namespace

class ReaderPaneTest : public DoctrineViewFixture {
protected:
    // The long unit is added before a test makes its view. Its single paragraph is much taller
    // than the pane, so a scroll to the block alone would not bring a sentence from its middle
    // into place.
    ReaderPaneTest() {
        source->addUnit(unit(QStringLiteral("long"), QStringLiteral("e2025"), QStringLiteral("reg"),
                             {textBlock(QStringLiteral("long.p1"), readerPaneLongText())},
                             {HierarchyComponent{QStringLiteral("long.c"), HierarchyKind::chapter, QStringLiteral("긴 장")}}));
    }
};

// The widgets found at the start, the selection and the scroll value serve as witnesses: a rebuilt
// page would lose them. The test changes the highlight directly and opens no unit until its last
// part.
TEST_F(ReaderPaneTest, ANewHighlightKeepsThePageTheSelectionAndTheScrollPosition) {
    auto view = makeView();
    view->resize(900, 300);  // short enough that the unit scrolls
    view->show();
    settleEvents();
    auto& model = view->model();
    qm::waitFor(model.open(ContentUnitID(QStringLiteral("a1")), std::nullopt));
    settleEvents();
    auto* reader = view->findChild<ReaderScreen*>();
    ASSERT_TRUE(reader);
    auto* body = reader->findChild<DoctrineUnitBody*>();
    DoctrineSelectableTextView* first = readerPaneBlock(reader, QStringLiteral("a1.p1"));
    DoctrineSelectableTextView* second = readerPaneBlock(reader, QStringLiteral("a1.p2"));
    ASSERT_TRUE(body && first && second);

    QTextCursor cursor(first->document());
    cursor.setPosition(1);
    // Moving from 1 to 3 with the anchor kept selects the second and third characters.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    first->setTextCursor(cursor);
    QScrollBar* bar = reader->readerPane()->verticalScrollBar();
    // A scroll bar cuts a value down to its maximum, so with less room to scroll, the later
    // comparisons with 40 would fail for the wrong reason.
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(40);

    // Three changes of mark: a paragraph hit, a regulation-title hit, none.
    model.setHighlight(readerPaneHit(SearchMatchKind::bodyText, QStringLiteral("a1"), QStringLiteral("a1.p2"), {0, 2}));
    settleEvents();
    EXPECT_EQ(reader->findChild<DoctrineUnitBody*>(), body);
    EXPECT_EQ(readerPaneBlock(reader, QStringLiteral("a1.p1")), first);
    EXPECT_EQ(first->textCursor().selectedText(), QStringLiteral("나다"));
    // The mark lies in the second paragraph, yet the page does not move there, because a highlight
    // alone is not a scroll request.
    EXPECT_EQ(bar->value(), 40);
    EXPECT_EQ(readerPaneOrange(second), QStringList{QStringLiteral("둘째")});

    model.setHighlight(readerPaneHit(SearchMatchKind::regulationTitle, QStringLiteral("a1"), std::nullopt, {0, 1}));
    settleEvents();
    // The title is found under the same target name that a regulation-title match asks for.
    auto* title = qobject_cast<QLabel*>(reader->scrollTarget(QStringLiteral("regulation")));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->textFormat(), Qt::RichText);
    // The range {0, 1} covers the first character only, so the bold part has to close before the
    // second.
    EXPECT_TRUE(title->text().contains(QStringLiteral(">규</b>정"))) << title->text().toStdString();
    // Moving the mark to the title must also remove it from the paragraph marked before.
    EXPECT_TRUE(readerPaneOrange(second).isEmpty());

    model.setHighlight(std::nullopt);
    settleEvents();
    // Without a mark the same label goes back to plain text, with no markup left in it.
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(title->text(), QStringLiteral("규정"));
    EXPECT_EQ(readerPaneBlock(reader, QStringLiteral("a1.p1")), first);
    EXPECT_EQ(first->textCursor().selectedText(), QStringLiteral("나다"));
    EXPECT_EQ(bar->value(), 40);

    // Another unit shows its own text.
    qm::waitFor(model.open(ContentUnitID(QStringLiteral("a2")), std::nullopt));
    settleEvents();
    // From here on blocks are looked up by their ID, since the widgets of a1 may be gone and the
    // earlier pointers must not be used.
    EXPECT_FALSE(readerPaneBlock(reader, QStringLiteral("a1.p1")));
    DoctrineSelectableTextView* other = readerPaneBlock(reader, QStringLiteral("a2.p1"));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->toPlainText(), QStringLiteral("본문"));
    EXPECT_FALSE(visibleTexts(reader->readerPane()).contains(QStringLiteral("제1장 총칙")));
}

TEST_F(ReaderPaneTest, AnExactRequestMadeAfterTheUnitIsShownBringsItsLineToTheTop) {
    auto view = makeView();
    view->resize(700, 300);
    view->show();
    settleEvents();
    auto& model = view->model();
    const int64_t offset = readerPaneLongText().indexOf(QStringLiteral("30번째"));
    // A failed search would give -1, and at 0 the line would be at the top without any scrolling.
    ASSERT_GT(offset, 0);
    qm::waitFor(model.open(ContentUnitID(QStringLiteral("long")),
                           readerPaneHit(SearchMatchKind::bodyText, QStringLiteral("long"), QStringLiteral("long.p1"),
                                         {offset, 2})));
    ASSERT_TRUE(model.readerScrollRequest());
    ASSERT_TRUE(model.readerScrollRequest()->isExact());
    // Layout and scrolling take place in the event loop, so several rounds are run before
    // positions are measured.
    for (int i = 0; i < 4; ++i) settleEvents();
    auto* reader = view->findChild<ReaderScreen*>();
    DoctrineSelectableTextView* text = readerPaneBlock(reader, QStringLiteral("long.p1"));
    ASSERT_TRUE(text);
    // The value -1 stands for a block that was given no request, so a missing one fails the
    // comparison instead of crashing.
    EXPECT_EQ(text->block().scrollRequest ? text->block().scrollRequest->generation : -1,
              model.readerScrollRequest()->generation);
    // The hit's line starts at the top edge of the pane's viewport.
    QTextCursor at(text->document());
    at.setPosition(int(offset));
    QWidget* viewport = reader->readerPane()->viewport();
    // The cursor rectangle is relative to the text view's own viewport. Mapped to the pane's
    // viewport, the top edge is 0, and the check below allows one pixel of rounding.
    const int lineTop = text->viewport()->mapTo(viewport, text->cursorRect(at).topLeft()).y();
    // Rules out that the line is at the top merely because nothing has scrolled.
    EXPECT_GT(reader->readerPane()->verticalScrollBar()->value(), 0);
    EXPECT_LE(std::abs(lineTop), 1) << lineTop;
    EXPECT_FALSE(model.programmaticScrollGeneration().has_value());  // applied and completed
}
