// The unit body over the synthetic unit 2025.A and small units: order and scroll identities,
// which blocks offer "이 문단 인용", and where each kind of search hit is marked.
#include "../doctrine-core/DoctrineBuilders.h"
#include "doctrine-example/DoctrineSyntheticExample.h"
#include "doctrine-ui/ContentViews/DoctrineHighlightedTextView.h"
#include "doctrine-ui/ContentViews/DoctrineSourceLink.h"
#include "doctrine-ui/ContentViews/DoctrineTableCellView.h"
#include "doctrine-ui/ContentViews/DoctrineTableView.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBlockView.h"
#include "doctrine-ui/ContentViews/DoctrineUnitBody.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineSelectableTextView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QTextBlock>
#include <QTextDocument>

#include <QPushButton>
#include <gtest/gtest.h>

using namespace doctrine;

namespace {

// Builds the unit body as real widgets and reads the result back from the widget tree. One helper
// supplies the synthetic unit, one makes a search hit, and unitBodyMarks() turns whatever is
// highlighted into a list of strings, so that each hit case is a single list comparison. The tests
// cover the order of blocks, the cite buttons, the marks of a hit given at construction or set
// later, and the callbacks and scroll requests handed on to the text blocks. Several of them keep
// a pointer to a text block across an update, which relies on the body changing its views in
// place.
ContentUnit unitBodySyntheticUnit() {
    const DoctrineCorpus corpus = DoctrineSyntheticExampleData::corpus();
    for (const auto& u : corpus.units())
        if (u.id.rawValue() == QLatin1String("synthetic.2025.A.article1")) return u;
    ADD_FAILURE() << "no synthetic unit";
    return {};
}

// Sets only the location fields that are given, so a case can leave out the block, the range or
// the cell. The range is a start and a length, not an end: {4, 2} on "제2장 총칙" covers "총칙".
SearchResult unitBodyHit(SearchMatchKind kind, std::optional<QString> block, std::optional<TextOffsetRange> range,
                         std::optional<QString> component = std::nullopt, std::optional<int64_t> row = std::nullopt,
                         std::optional<int64_t> column = std::nullopt) {
    SearchResult r;
    r.id = QStringLiteral("hit");
    r.matchLocation.kind = kind;
    if (block) r.matchLocation.blockID = ContentBlockID(*block);
    r.matchLocation.originalTextRange = range;
    r.matchLocation.hierarchyComponentID = component;
    r.matchLocation.tableRow = row;
    r.matchLocation.tableColumn = column;
    return r;
}

// Callers index the result as display order, for instance [1] for the paragraph and [2] for the
// table, so the child order of the widgets has to follow the blocks.
QList<DoctrineUnitBlockView*> unitBodyBlockViews(const DoctrineUnitBody& body) {
    return body.findChildren<DoctrineUnitBlockView*>();
}

// Lists marked block views first, then highlighted text views, table cells and orange runs in text
// blocks. Expected lists must keep this order, whatever the position on screen. A bare word is a
// block, "text:" is a marked part of a title, heading or cell, and "block:" is a coloured run
// inside a text block.
QStringList unitBodyMarks(const DoctrineUnitBody& body) {
    QStringList out;
    // Only the part after the last dot is kept: "synthetic.2025.A.article1.text" becomes "text"
    // and "u.heading" becomes "heading".
    for (auto* view : unitBodyBlockViews(body))
        if (view->isMarked()) out << view->block().id.rawValue().section(u'.', -1);
    for (auto* text : body.findChildren<DoctrineHighlightedTextView*>())
        if (text->highlightedText().isMarked()) out << QStringLiteral("text:") + text->highlightedText().marked();
    for (auto* cell : body.findChildren<DoctrineTableCellView*>())
        if (cell->highlightedText().isMarked()) out << QStringLiteral("text:") + cell->highlightedText().marked();
    // What a text block draws in orange.
    for (auto* block : body.textBlocks())
        for (QTextBlock b = block->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().foreground().color() == DoctrineTextStyle::orange())
                    out << QStringLiteral("block:") + it.fragment().text();
    return out;
}

TEST(UnitBody, ShowsTheSyntheticUnitInOrderWithScrollIdentities) {
    DoctrineUnitBody body({unitBodySyntheticUnit(), 15, std::nullopt, std::nullopt, 1}, DoctrineSyntheticExampleData::dataSource());
    QStringList identities;
    // Walks all descendants; widgets without the property return an invalid QVariant and are
    // skipped. Headings of the hierarchy carry the prefix "heading:", while blocks use their plain
    // ID.
    for (QWidget* w : body.findChildren<QWidget*>()) {
        const QVariant id = w->property(DoctrineUnitBody::scrollIdentityProperty);
        if (id.isValid()) identities << id.toString();
    }
    EXPECT_EQ(identities, (QStringList{QStringLiteral("heading:rule-A"), QStringLiteral("heading:article1-A"),
                                       QStringLiteral("synthetic.2025.A.article1.text"),
                                       QStringLiteral("synthetic.2025.A.article1.paragraph"),
                                       QStringLiteral("synthetic.2025.A.article1.table"),
                                       QStringLiteral("synthetic.2025.A.article1.image")}));
    EXPECT_EQ(body.viewForScrollIdentity(QStringLiteral("synthetic.2025.A.article1.table")), unitBodyBlockViews(body)[2]);
    EXPECT_EQ(body.viewForScrollIdentity(QStringLiteral("nothing")), nullptr);
    const auto views = unitBodyBlockViews(body);
    ASSERT_EQ(views.size(), 4);
    EXPECT_TRUE(views[0]->textBlock());
    EXPECT_TRUE(views[1]->textBlock());
    EXPECT_TRUE(views[2]->table());
    EXPECT_TRUE(views[3]->image());
    EXPECT_EQ(views[1]->textBlock()->block().text, QStringLiteral("두 번째 합성 문단입니다. 공백  과\n줄바꿈을 보존합니다."));
    EXPECT_EQ(views[0]->textBlock()->accessibleName(), views[0]->block().rawText.value());
    // Each block and the unit carry their source: four block links and the unit's own.
    EXPECT_EQ(body.findChildren<DoctrineSourceLink*>().size(), 5);
    // No callbacks were passed to this body, so even the text and paragraph blocks offer no
    // button.
    for (auto* view : views) EXPECT_EQ(view->citeButton(), nullptr);
}

TEST(UnitBody, CiteButtonOnlyOnExactTextBlocksAndOnlyWithSelectParagraph) {
    ContentUnit unit = unitBodySyntheticUnit();
    // These three IDs hold no dot, so section() below returns them whole. Of the three only the
    // note gets a button; the heading and the attachment stay without one, as do the table and the
    // image.
    unit.blocks.push_back(test::textBlock(QStringLiteral("h"), QStringLiteral("제목"), ContentBlockKind::heading));
    unit.blocks.push_back(test::textBlock(QStringLiteral("att"), QStringLiteral("첨부"), ContentBlockKind::attachment));
    unit.blocks.push_back(test::textBlock(QStringLiteral("note"), QStringLiteral("비고"), ContentBlockKind::note));
    QStringList selected;
    DoctrineUnitBodyCallbacks callbacks;
    // The lambda writes to a local by reference, so that list is declared before the body and
    // outlives it.
    callbacks.selectParagraph = [&](const ContentBlockID& id) { selected << id.rawValue(); };
    DoctrineUnitBody body({unit, 15, std::nullopt, std::nullopt, 1}, nullptr, callbacks);
    QStringList withButton;
    for (auto* view : unitBodyBlockViews(body))
        if (view->citeButton()) withButton << view->block().id.rawValue().section(u'.', -1);
    EXPECT_EQ(withButton, (QStringList{QStringLiteral("text"), QStringLiteral("paragraph"), QStringLiteral("note")}));
    // Index 1 is the paragraph block, so the click must report that block's full ID and nothing
    // else.
    auto* button = qobject_cast<QPushButton*>(unitBodyBlockViews(body)[1]->citeButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), QStringLiteral("이 문단 인용"));
    button->click();
    EXPECT_EQ(selected, QStringList{QStringLiteral("synthetic.2025.A.article1.paragraph")});

    // Replacing the callbacks acts on the views already built; the body is not constructed again.
    body.setCallbacks({});  // without selectParagraph the buttons go
    for (auto* view : unitBodyBlockViews(body)) EXPECT_EQ(view->citeButton(), nullptr);
}

// The name becomes the suffix of the GoogleTest test name, so it must be unique and free of spaces
// and punctuation. The marks are written in the order in which unitBodyMarks() collects them.
struct UnitBodyHitCase {
    const char* name;
    SearchResult hit;
    QStringList marks;
};

class UnitBodyHits : public testing::TestWithParam<UnitBodyHitCase> {};

// Puts a heading block in front of the synthetic ones, so that a body text hit can also fall in a
// block whose marked text is reported as "text:" and not as "block:".
ContentUnit unitBodyWithHeadingBlock() {
    ContentUnit unit = unitBodySyntheticUnit();
    unit.blocks.insert(unit.blocks.begin(),
                       test::textBlock(QStringLiteral("u.heading"), QStringLiteral("제2장 총칙"), ContentBlockKind::heading));
    return unit;
}

// Runs each case twice, with the hit given at construction and with the hit set on a body built
// without one. Both ways must give the same marks.
TEST_P(UnitBodyHits, MarksTheHitWhereItWasFound) {
    DoctrineUnitBody body({unitBodyWithHeadingBlock(), 15, GetParam().hit, std::nullopt, 1}, nullptr);
    EXPECT_EQ(unitBodyMarks(body), GetParam().marks);
    // The same marks when the hit arrives later, in place.
    DoctrineUnitBody later({unitBodyWithHeadingBlock(), 15, std::nullopt, std::nullopt, 1}, nullptr);
    // front() on an empty list is undefined, so the test stops here if no text block was built.
    ASSERT_FALSE(later.textBlocks().empty());
    auto* firstText = later.textBlocks().front();
    later.setContent({unitBodyWithHeadingBlock(), 15, GetParam().hit, std::nullopt, 1});
    EXPECT_EQ(unitBodyMarks(later), GetParam().marks);
    // The same pointer before and after shows that setContent() kept the text block and only
    // restyled it.
    EXPECT_EQ(later.textBlocks().front(), firstText);
}

const QString kUnitBodyText = QStringLiteral("synthetic.2025.A.article1.text");
const QString kUnitBodyTable = QStringLiteral("synthetic.2025.A.article1.table");

// A hit marks the block it names, and also the matching text if its range fits a text shown for
// that kind of hit. A hierarchy hit without a block therefore marks only the title, a regulation
// title hit marks only the block, and a start of 500 lies beyond the text and leaves the block
// alone marked. Rows and columns count from 0, so the cell at 1, 0 is the first one stored in the
// second row.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitBodyHits,
    testing::Values(
        UnitBodyHitCase{"bodyTextInParagraph", unitBodyHit(SearchMatchKind::bodyText, kUnitBodyText, TextOffsetRange{0, 2}), {QStringLiteral("text"), QStringLiteral("block:합성")}},
        UnitBodyHitCase{"bodyTextInHeadingBlock", unitBodyHit(SearchMatchKind::bodyText, QStringLiteral("u.heading"), TextOffsetRange{4, 2}), {QStringLiteral("heading"), QStringLiteral("text:총칙")}},
        UnitBodyHitCase{"tableCell", unitBodyHit(SearchMatchKind::tableCellText, kUnitBodyTable, TextOffsetRange{0, 2}, std::nullopt, 1, 0), {QStringLiteral("table"), QStringLiteral("text:검색")}},
        UnitBodyHitCase{"hierarchyTitleOnly", unitBodyHit(SearchMatchKind::hierarchyTitle, std::nullopt, TextOffsetRange{0, 2}, QStringLiteral("article1-A")), {QStringLiteral("text:제1")}},
        UnitBodyHitCase{"hierarchyTitleNamingABlock", unitBodyHit(SearchMatchKind::hierarchyTitle, kUnitBodyText, TextOffsetRange{0, 3}, QStringLiteral("rule-A")), {QStringLiteral("text"), QStringLiteral("text:검증용")}},
        UnitBodyHitCase{"regulationTitleColoursNamedBlockOnly", unitBodyHit(SearchMatchKind::regulationTitle, kUnitBodyTable, TextOffsetRange{0, 1}), {QStringLiteral("table")}},
        UnitBodyHitCase{"rangeOffTheText", unitBodyHit(SearchMatchKind::bodyText, kUnitBodyText, TextOffsetRange{500, 2}), {QStringLiteral("text")}}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the hooks of a text block directly, without real scrolling. Only scrollApplied is given,
// so the other two calls must pass without a crash and without a log entry.
TEST(UnitBody, CallbacksReachTheTextBlocksAndMissingOnesDoNothing) {
    QStringList log;
    DoctrineUnitBodyCallbacks callbacks;
    callbacks.scrollApplied = [&](int64_t g) { log << QStringLiteral("applied %1").arg(g); };
    DoctrineUnitBody body({unitBodySyntheticUnit(), 15, std::nullopt, std::nullopt, 1}, nullptr, callbacks);
    ASSERT_FALSE(body.textBlocks().empty());
    auto* first = body.textBlocks().front();
    first->block().onScrollApplied(4);
    first->block().onScrollWillApply(4);  // not given: nothing happens
    first->block().onVisiblePosition(DoctrineVisibleTextPosition{});
    EXPECT_EQ(log, QStringList{QStringLiteral("applied 4")});
    // The request brings its own generation, 4, while the second argument becomes the content
    // generation, 2. Both are read through the pointer taken earlier, so the request has to reach
    // the existing text block.
    body.setScrollRequest(DoctrineReaderScrollRequest{4, kUnitBodyText, ContentBlockID(kUnitBodyText), 3}, 2);
    EXPECT_EQ(first->block().contentGeneration, 2);
    EXPECT_EQ(first->block().scrollRequest->generation, 4);
}

}  // namespace
