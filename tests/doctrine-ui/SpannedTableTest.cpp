// Placing table cells on the spanned grid (also with spans far beyond the table), the grid's
// metrics, and the table view: header cells, accessible names, the marked hit cell, outlines.
#include "../doctrine-core/DoctrineBuilders.h"
#include "doctrine-ui/ContentViews/DoctrineSpannedTableLayout.h"
#include "doctrine-ui/ContentViews/DoctrineTableCellView.h"
#include "doctrine-ui/ContentViews/DoctrineTablePlacement.h"
#include "doctrine-ui/ContentViews/DoctrineTableView.h"
#include "doctrine-ui/SelectableTextBlock/DoctrineTextStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <set>

using namespace doctrine;
using doctrine::test::cell;

namespace {

using SpannedTableRows = std::vector<std::vector<TableCell>>;
using SpannedTablePlacement = DoctrineTablePlacement;

// An expected entry reads: source row, index within that row, grid row, grid column, row span,
// column span. The first two name the cell in the input, the others say where it lands after its
// spans have been limited.
struct SpannedTablePlacementCase {
    const char* name;
    SpannedTableRows rows;
    std::vector<SpannedTablePlacement> expected;
};

// The name of a case becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
class TablePlacement : public testing::TestWithParam<SpannedTablePlacementCase> {};

TEST_P(TablePlacement, PlacesEachSourceCellOnTheGrid) {
    EXPECT_EQ(SpannedTablePlacement::make(GetParam().rows), GetParam().expected);
}

// The letters help to tell cells apart when reading a case. The expected placements hold positions
// and spans, no text.
const QString kSpannedA = QStringLiteral("A"), kSpannedB = QStringLiteral("B"), kSpannedC = QStringLiteral("C"), kSpannedD = QStringLiteral("D"),
              kSpannedE = QStringLiteral("E"), kSpannedF = QStringLiteral("F");

// In rowSpanPushesRight, A covers column 0 in rows 0 and 1, so C, first in its row, moves to
// column 1. In hugeColumnSpanIsCapped, A is cut to 64 columns and fills 0 to 63, so B starts at
// 64; C sits in the last of two rows, so its row span becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TablePlacement,
    testing::Values(
        SpannedTablePlacementCase{"empty", {}, {}},
        SpannedTablePlacementCase{"rowSpanPushesRight", {{cell(kSpannedA, 2), cell(kSpannedB)}, {cell(kSpannedC)}}, {{0, 0, 0, 0, 2, 1}, {0, 1, 0, 1, 1, 1}, {1, 0, 1, 1, 1, 1}}},
        SpannedTablePlacementCase{"columnSpanLeavesGap", {{cell(kSpannedA, 1, 3)}, {cell(kSpannedB), cell(kSpannedC)}}, {{0, 0, 0, 0, 1, 3}, {1, 0, 1, 0, 1, 1}, {1, 1, 1, 1, 1, 1}}},
        SpannedTablePlacementCase{"zeroAndNegativeSpansAreOne", {{cell(kSpannedA, 0, -4), cell(kSpannedB, -1, 0)}}, {{0, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 1, 1}}},
        SpannedTablePlacementCase{"emptyRowKeepsIndexes", {{cell(kSpannedA)}, {}, {cell(kSpannedB)}}, {{0, 0, 0, 0, 1, 1}, {2, 0, 2, 0, 1, 1}}},
        SpannedTablePlacementCase{"twoSpansFromAbove",
                                  {{cell(kSpannedA, 3), cell(kSpannedB, 2), cell(kSpannedC)}, {cell(kSpannedD)}, {cell(kSpannedE), cell(kSpannedF)}},
                                  {{0, 0, 0, 0, 3, 1}, {0, 1, 0, 1, 2, 1}, {0, 2, 0, 2, 1, 1}, {1, 0, 1, 2, 1, 1}, {2, 0, 2, 1, 1, 1}, {2, 1, 2, 2, 1, 1}}},
        // Spans from a pack are bounded: rows to the last source row, columns to 64.
        SpannedTablePlacementCase{"hugeRowSpanReachesLastRow", {{cell(kSpannedA, 1'000'000'000)}, {cell(kSpannedB)}, {cell(kSpannedC, INT64_MAX)}}, {{0, 0, 0, 0, 3, 1}, {1, 0, 1, 1, 1, 1}, {2, 0, 2, 1, 1, 1}}},
        SpannedTablePlacementCase{"hugeColumnSpanIsCapped", {{cell(kSpannedA, 1, INT64_MAX), cell(kSpannedB, 1, 1'000'000'000)}, {cell(kSpannedC, INT64_MAX, 2)}}, {{0, 0, 0, 0, 1, 64}, {0, 1, 0, 64, 1, 64}, {1, 0, 1, 0, 1, 2}}},
        SpannedTablePlacementCase{"minimumSpans", {{cell(kSpannedA, INT64_MIN, INT64_MIN)}}, {{0, 0, 0, 0, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The grid as a set of taken slots, one column at a time, as the rule reads.
std::vector<SpannedTablePlacement> spannedTableBySlotSet(const SpannedTableRows& rows) {
    // Holds (row, column) pairs. Slot by slot is slow but easy to check by eye, and the limits on
    // both spans keep the set small.
    std::set<std::pair<int64_t, int64_t>> taken;
    std::vector<SpannedTablePlacement> out;
    const int64_t n = int64_t(rows.size());
    for (int64_t i = 0; i < n; ++i) {
        int64_t cursor = 0;
        for (int64_t j = 0; j < int64_t(rows[size_t(i)].size()); ++j) {
            const TableCell& c = rows[size_t(i)][size_t(j)];
            // Raised to at least 1, then cut to the rows that are left: a span of 1,000,000,000 in
            // row 0 of 3 becomes 3. Without the cut the loop that marks the slots would run for
            // that long.
            const int64_t rs = std::min(std::max<int64_t>(c.rowSpan, 1), n - i);
            const int64_t cs = std::min<int64_t>(std::max<int64_t>(c.columnSpan, 1), 64);
            int64_t col = cursor;
            // A cell needs its whole width free, so one that spans two columns passes over a hole
            // of one. The lambda captures by reference and sees each new value of col.
            auto blocked = [&] {
                for (int64_t k = col; k < col + cs; ++k)
                    if (taken.count({i, k})) return true;
                return false;
            };
            while (blocked()) ++col;
            out.push_back(SpannedTablePlacement{i, j, i, col, rs, cs});
            // Marks the slots in the rows below too, which is how a later row learns that a cell
            // from above is in its way.
            for (int64_t r = i; r < i + rs; ++r)
                for (int64_t k = col; k < col + cs; ++k) taken.insert({r, k});
            // The next cell searches from here on, so a hole passed over in this row is not filled
            // by a later cell of the same row.
            cursor = col + cs;
        }
    }
    return out;
}

TEST(TablePlacementRule, ColumnOccupancyAnswersLikeTheSlotSet) {
    // The fixed seed gives a build the same tables on each run, so a failing round can be
    // repeated.
    QRandomGenerator random(67);
    for (int round = 0; round < 400; ++round) {
        // The upper bound of bounded() is exclusive: one to six rows with zero to four cells each.
        // Row spans run from -1 to 4 and column spans from -1 to 3, so empty rows and spans below
        // 1 are covered too.
        SpannedTableRows rows(size_t(random.bounded(1, 7)));
        for (auto& row : rows) {
            row.resize(size_t(random.bounded(0, 5)));
            for (auto& c : row) c = cell(kSpannedA, random.bounded(-1, 5), random.bounded(-1, 4));
        }
        ASSERT_EQ(SpannedTablePlacement::make(rows), spannedTableBySlotSet(rows)) << "round " << round;
    }
}

// Metrics with fixed cell heights: the grid's own arithmetic.
struct SpannedTableMetricsCase {
    // A width and a set of placed cells, with the row heights and the one column width they must
    // give. Entry i of heights belongs to entry i of cells.
    const char* name;
    double width;
    std::vector<SpannedTablePlacement> cells;
    std::vector<double> heights;  // each cell's wanted height
    std::vector<double> rowHeights;
    double columnWidth;
};

class TableMetrics : public testing::TestWithParam<SpannedTableMetricsCase> {};

TEST_P(TableMetrics, SizesRowsAndColumns) {
    const auto& c = GetParam();
    // The callback ignores the width it is offered and returns a fixed height, so text measuring
    // plays no part here.
    const auto m = DoctrineSpannedTableLayout::metrics(c.width, c.cells, [&](size_t i, double) { return c.heights[i]; });
    // Doubles are compared exactly, which works because the divisions in these cases have whole
    // results.
    EXPECT_EQ(m.rowHeights, c.rowHeights);
    EXPECT_EQ(m.columnWidth, c.columnWidth);
}

// A column is at least 100 wide: 600 over 8 columns would be 75 and becomes 100, while 600 over 4
// stays 150. A row is at least 32 high. A spanning cell asks each of its rows for an equal share,
// so 100 over two rows gives 50 each. In rowsOnlyGrow the share of 15 is less than 70 and 40 and
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableMetrics,
    testing::Values(SpannedTableMetricsCase{"emptyUnproposed", 600, {}, {}, {32}, 600},
                    SpannedTableMetricsCase{"emptyNarrow", 60, {}, {}, {32}, 100},
                    SpannedTableMetricsCase{"eightColumnsUnproposed", 600, {{0, 0, 0, 0, 1, 8}}, {10}, {32}, 100},
                    SpannedTableMetricsCase{"fourColumnsUnproposed", 600, {{0, 0, 0, 0, 1, 4}}, {10}, {32}, 150},
                    SpannedTableMetricsCase{"tallCellSharedByTwoRows", 400, {{0, 0, 0, 0, 2, 1}, {0, 1, 0, 1, 1, 1}}, {100, 20}, {50, 50}, 200},
                    SpannedTableMetricsCase{"rowsOnlyGrow", 300, {{0, 0, 0, 0, 1, 1}, {0, 1, 0, 1, 2, 1}, {1, 0, 1, 0, 1, 1}}, {70, 30, 40}, {70, 40}, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// Three columns share 900, so each is 300 wide; the cell over two of them must be measured at 600.
// Two entries in the expected list also mean that each cell is asked just once.
TEST(TableMetricsWidth, AsksEachCellAtItsSpannedWidth) {
    std::vector<double> asked;
    DoctrineSpannedTableLayout::metrics(900, {{0, 0, 0, 0, 1, 2}, {0, 1, 0, 2, 1, 1}}, [&](size_t, double w) {
        asked.push_back(w);
        return 0.0;
    });
    EXPECT_EQ(asked, (std::vector<double>{600, 300}));
}

// The first header cell spans both rows, so the body cells start at grid column 1 while their
// source columns are 0 and 1. That gap lets a test tell the two ways of counting apart.
ContentBlock spannedTableSynthetic() {
    return test::tableBlock(QStringLiteral("t"), {{cell(QStringLiteral("합성 머리글"), 2, 1, true),
                                                   cell(QStringLiteral("두 열 병합"), 1, 2, true)},
                                                  {cell(QStringLiteral("검색 표 값")), cell(QStringLiteral("다른 값"))}});
}

TEST(TableView, NamesShadesAndMarksCellsBySourcePosition) {
    SearchMatchLocation match;
    match.kind = SearchMatchKind::tableCellText;
    match.tableRow = 1;
    match.tableColumn = 0;  // "검색 표 값": source column 0, grid column 1
    // Offset 3, length 2: after 검, 색 and a space come 표 and the next space, so the marked text
    // ends in a space.
    match.originalTextRange = TextOffsetRange{3, 2};
    DoctrineTableView view(*spannedTableSynthetic().table, 15, match);
    const auto& cells = view.cellViews();
    // The views come in source order, row by row, which the indexes below rely on.
    ASSERT_EQ(cells.size(), 4u);
    const QStringList names{cells[0]->accessibleName(), cells[1]->accessibleName(), cells[2]->accessibleName(),
                            cells[3]->accessibleName()};
    // Spoken positions count from 1 and follow the grid, not the source: the first cell of the
    // second source row is announced as column 2.
    EXPECT_EQ(names, (QStringList{QStringLiteral("1행 1열, 합성 머리글"), QStringLiteral("1행 2열, 두 열 병합"),
                                  QStringLiteral("2행 2열, 검색 표 값"), QStringLiteral("2행 3열, 다른 값")}));
    EXPECT_TRUE(cells[0]->isHeader());
    EXPECT_TRUE(cells[1]->isHeader());
    EXPECT_FALSE(cells[2]->isHeader());
    EXPECT_EQ(cells[0]->textFont().weight(), QFont::DemiBold);
    EXPECT_EQ(cells[2]->textFont().weight(), QFont::Normal);
    EXPECT_EQ(cells[2]->highlightedText().marked(), QStringLiteral("표 "));
    for (size_t i : {0u, 1u, 3u}) EXPECT_FALSE(cells[i]->highlightedText().isMarked()) << i;

    // Another kind, or the right cell named by grid column instead, marks nothing.
    match.tableColumn = 1;
    match.originalTextRange = TextOffsetRange{0, 2};
    view.setMatch(match);
    EXPECT_FALSE(cells[2]->highlightedText().isMarked());
    // Column 1 means the second source cell of the row. Were it read as a grid column, the mark
    // would fall on cell 2 instead.
    EXPECT_EQ(cells[3]->highlightedText().marked(), QStringLiteral("다른"));
    match.tableColumn = 0;
    // Row and column still point at a real cell, so just the kind keeps it from being marked.
    match.kind = SearchMatchKind::bodyText;
    view.setMatch(match);
    for (auto* c : cells) EXPECT_FALSE(c->highlightedText().isMarked());
}

TEST(TableView, EmptyTableIsOneRowOfTheUnproposedWidth) {
    DoctrineTableView view(TableContent{}, 15, std::nullopt);
    EXPECT_EQ(view.widget()->layout()->sizeHint(), QSize(600, 32));
    DoctrineTableView eight(TableContent{{{cell(kSpannedA, 1, 8)}}}, 15, std::nullopt);
    // Eight columns at the minimum of 100 need 800, which goes beyond the default width of 600.
    EXPECT_EQ(eight.widget()->layout()->sizeHint().width(), 800);
}

TEST(TableView, OutlinesPlacedCellsOnlyAndShadesHeaders) {
    // [[A spanning 3 columns, header], [B, C]]: grid slot (1, 2) has no cell.
    DoctrineTableView view(TableContent{{{cell(kSpannedA, 1, 3, true)}, {cell(kSpannedB), cell(kSpannedC)}}}, 15, std::nullopt);
    QWidget* grid = view.widget();
    grid->resize(grid->layout()->sizeHint());  // 600 wide: columns of 200
    // The window is not shown, so the cells are placed by hand; otherwise they would have no
    // proper positions when the grid is drawn.
    grid->layout()->setGeometry(grid->rect());
    QImage image(grid->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // With DrawChildren alone the widget's own background is left out, so the white fill stays
    // wherever nothing is painted.
    grid->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int bottom = grid->height() - 1;
    // Column 2 covers x from 400 to 599, and 10 above the lower edge lies in the second row. This
    // pixel is the reference that the others are compared with.
    const QRgb ground = image.pixel(500, bottom - 10);  // inside the empty slot
    EXPECT_NE(image.pixel(100, bottom), ground);        // B's lower edge
    EXPECT_NE(image.pixel(300, bottom), ground);        // C's lower edge
    // C covers x from 200 to 399, so 399 is its last pixel column, and 401 below already lies in
    // the empty slot.
    EXPECT_NE(image.pixel(399, bottom - 10), ground);   // C's right edge
    EXPECT_EQ(image.pixel(500, bottom), ground);        // the empty slot: no outline
    EXPECT_EQ(image.pixel(401, bottom - 10), ground);
    // The header spans all three columns, so it is also shaded above the empty slot.
    EXPECT_NE(image.pixel(500, 20), ground);           // header ground
    EXPECT_EQ(image.pixel(100, bottom - 10), ground);  // a body cell is not shaded
}

// A cell's height at a width is what a text document of the same text and font needs there,
// plus the padding: the text wraps as it did in a text view.
struct SpannedTableCellHeightCase {
    // The width is that of the whole cell, padding included.
    const char* name;
    QString text;
    bool header;
    int width;
};

class TableCellHeight : public testing::TestWithParam<SpannedTableCellHeightCase> {};

TEST_P(TableCellHeight, WrapsAsATextDocumentDoes) {
    const auto& c = GetParam();
    // The cell is measured without being shown or resized: its height must follow from text, font
    // and the given width.
    DoctrineTableCellView cellView(highlighted(c.text, std::nullopt), 15, c.header);
    QTextDocument document;
    // A text document has a margin of its own by default, which would make the text area narrower
    // and the result taller than the cell's.
    document.setDocumentMargin(0);
    // The weight must match the cell's, since semi-bold text is wider and may wrap earlier.
    document.setDefaultFont(DoctrineTextStyle::systemFont(15, c.header ? QFont::DemiBold : QFont::Normal));
    document.setPlainText(c.text);
    // The padding is 8 on each side, so a cell of width 120 leaves 104 for the text. The 16 added
    // below is the same padding at top and bottom.
    document.setTextWidth(c.width - 16);
    // Rounded up so that a fraction of a line is not cut off.
    const int expected = std::max(1, int(std::ceil(document.size().height()))) + 16;
    EXPECT_EQ(cellView.heightForWidth(c.width), expected);
}

// Covers wrapping at spaces, explicit line breaks, a long run without spaces, and empty text,
// which still takes the height of one empty paragraph.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCellHeight,
    testing::Values(
        SpannedTableCellHeightCase{"oneLine", QStringLiteral("검색 표 값"), false, 200},
        SpannedTableCellHeightCase{"wrapsAtWords", QStringLiteral("총회에서 정한 규정에 따라 연회의 재산을 관리하고 보고한다"), false, 120},
        SpannedTableCellHeightCase{"headerWraps", QStringLiteral("교회 재산 관리 위원회의 구성"), true, 100},
        SpannedTableCellHeightCase{"lineBreaks", QStringLiteral("첫 줄\n둘째 줄\n셋째 줄"), false, 300},
        SpannedTableCellHeightCase{"longWordBreaksAnywhere", QStringLiteral("가나다라마바사아자차카타파하가나다라마바사아자차카타파하"), false, 100},
        SpannedTableCellHeightCase{"empty", QString(), false, 150}),
    [](const auto& info) { return std::string(info.param.name); });

// x of a point `fraction` of the way into text[at] when `text` is drawn from the cell's left padding.
double spannedTableCellPointIn(const QString& text, qsizetype at, double fraction, const QFont& font) {
    // Adds up the left padding of 8, the width of the text before the character and the given
    // share of the character itself. For at = 1 and 0.25 that is 8, all of 검 and a quarter of 색.
    const QFontMetricsF metrics(font);
    return 8 + metrics.horizontalAdvance(text.left(at)) + metrics.horizontalAdvance(text.mid(at, 1)) * fraction;
}

TEST(TableCell, TextIsSelectableWithTheMouseAndCopied) {
    const QString text = QStringLiteral("검색 표 값");
    DoctrineTableCellView cellView(highlighted(text, std::nullopt), 15, false);
    // Sized to exactly the height it needs at 300, with the padding at the top, so the y below
    // runs through the middle of the first line.
    cellView.resize(300, cellView.heightForWidth(300));
    cellView.show();
    const QFont font = DoctrineTextStyle::systemFont(15);
    const int y = 8 + int(QFontMetricsF(font).height() / 2);

    // A drag from before the first character to past the last selects it all.
    QTest::mousePress(&cellView, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    // Built by hand to say that the left button is held during the move; the NoButton before it
    // means that no button changed in this event.
    QMouseEvent move(QEvent::MouseMove, QPointF(290, y), cellView.mapToGlobal(QPointF(290, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&cellView, &move);
    QTest::mouseRelease(&cellView, Qt::LeftButton, Qt::NoModifier, QPoint(290, y));
    EXPECT_EQ(cellView.selectedText(), text);

    // A drag from the first quarter of 색 to the last quarter of 표 takes both and what lies between.
    const QPoint from(int(spannedTableCellPointIn(text, 1, 0.25, font)), y),
        to(int(spannedTableCellPointIn(text, 3, 0.75, font)), y);
    // A point in the first quarter of a character is nearer its left edge and one in the last
    // quarter nearer its right edge, so the selection runs from before 색 to after 표.
    QTest::mousePress(&cellView, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent partial(QEvent::MouseMove, QPointF(to), cellView.mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&cellView, &partial);
    QTest::mouseRelease(&cellView, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(cellView.selectedText(), QStringLiteral("색 표"));

    // A double-click takes the word under the pointer.
    QTest::mouseDClick(&cellView, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(cellView.selectedText(), QStringLiteral("표"));

    // Other text is put on the clipboard first, so the check after copying cannot pass on
    // something left there before.
    QApplication::clipboard()->setText(QStringLiteral("이전"));
    QTest::keyClick(&cellView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("표"));
    QTest::keyClick(&cellView, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(cellView.selectedText(), text);
    QTest::keyClick(&cellView, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

// The selection belongs to the text. A new mark on the same text keeps it, while other text drops
// it.
TEST(TableCell, SelectionSurvivesANewMarkAndGoesWithNewText) {
    DoctrineTableCellView cellView(highlighted(QStringLiteral("검색 표 값"), std::nullopt), 15, false);
    cellView.setSelection(0, 2);
    cellView.setHighlightedText(highlighted(QStringLiteral("검색 표 값"), TextOffsetRange{3, 1}));
    EXPECT_EQ(cellView.selectedText(), QStringLiteral("검색"));
    EXPECT_EQ(cellView.highlightedText().marked(), QStringLiteral("표"));
    // Keeping the old range here would silently select 다른, which the user did not choose.
    cellView.setHighlightedText(highlighted(QStringLiteral("다른 값"), std::nullopt));
    EXPECT_EQ(cellView.selectedText(), QString());
}

// Counts pixels close to the mark colour. The tolerances let in the slightly blended pixels at the
// edges of glyphs, with more room in blue, and the floor for red keeps darker mixtures out.
int spannedTableOrangePixels(const QImage& image) {
    const QColor orange = DoctrineTextStyle::orange();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - orange.red()) < 40 && std::abs(c.green() - orange.green()) < 40 &&
                std::abs(c.blue() - orange.blue()) < 60 && c.red() > 200)
                ++n;
        }
    return n;
}

TEST(TableCell, TheMarkIsDrawnInOrangeAndNothingElseIs) {
    const QString text = QStringLiteral("검색 표 값");
    DoctrineTableCellView plain(highlighted(text, std::nullopt), 15, false);
    DoctrineTableCellView marked(highlighted(text, TextOffsetRange{0, 2}), 15, false);
    // The widgets are not shown, so they need a size before they can be drawn into an image.
    for (DoctrineTableCellView* v : {&plain, &marked}) v->resize(200, v->heightForWidth(200));
    QImage plainImage(plain.size(), QImage::Format_ARGB32), markedImage(marked.size(), QImage::Format_ARGB32);
    plainImage.fill(Qt::white);
    markedImage.fill(Qt::white);
    plain.render(&plainImage);
    marked.render(&markedImage);
    // The baseline: neither the ground nor ordinary text is counted as orange, so what the other
    // image shows must come from the mark.
    EXPECT_EQ(spannedTableOrangePixels(plainImage), 0);
    // A loose lower bound, because the exact number of pixels depends on the font and how it is
    // drawn.
    EXPECT_GT(spannedTableOrangePixels(markedImage), 20);
    // Orange only where 검색 is drawn: left of the space after it.
    const double end = 8 + QFontMetricsF(DoctrineTextStyle::systemFont(15, QFont::Bold)).horizontalAdvance(QStringLiteral("검색"));
    // The end of the mark is measured in the bold font and from the left padding of 8. The extra 2
    // pixels leave room for soft edges of the last glyph; from there to the right border nothing
    // may be orange.
    EXPECT_EQ(spannedTableOrangePixels(markedImage.copy(int(end) + 2, 0, marked.width() - int(end) - 2, marked.height())), 0);
}

}  // namespace
