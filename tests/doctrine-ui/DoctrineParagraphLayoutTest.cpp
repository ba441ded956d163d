// The paragraph numbering layout on real text documents: which paragraphs are numbered and
// with which kind, what turns bold, the indents (widths from QFontMetricsF), the step, and
// what counts as a paragraph.
#include "doctrine-ui/ParagraphLayout/DoctrineParagraphLayout.h"
#include "platform/FontCatalog.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>
#include "TestSupport.h"

using doctrine::DoctrineParagraphLayout;

namespace {


// The tests that lay out a document take their font from here and pass the same font to the
// layout, so the widths measured in a test and those the layout works out come from one family and
// size.
QFont fontOf(double points) {
    QFont f(QStringLiteral("Noto Sans CJK KR"));
    qm::FontCatalog::setPointSize(f, points);
    return f;
}

// The font is taken by value, so the caller's font stays regular. The marker has to be measured in
// bold because the layout draws it bold, while the blanks around it keep the regular widths.
QFont boldOf(QFont f) {
    f.setBold(true);
    return f;
}

struct Row {
    const char16_t* paragraph;
    int kind;                // 0: not numbered
    const char16_t* before;  // blanks before the marker
    const char16_t* marker;
    const char16_t* after;  // blanks after it
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its paragraph;
// without it the struct would be printed as raw bytes.
void PrintTo(const Row& r, std::ostream* os) { *os << QString::fromUtf16(r.paragraph).toStdString(); }

// The plain TESTs below can use the same suite name, because the parameterised one is registered
// with its prefix, as Rows/ParagraphLayout.
class ParagraphLayout : public testing::TestWithParam<Row> {};

TEST_P(ParagraphLayout, NumbersTheParagraphByItsMarker) {
    const Row& r = GetParam();
    const QFont font = fontOf(15);
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setPlainText(q(r.paragraph));
    // Line distance and alignment differ from the defaults, so the checks at the end can tell
    // whether apply() adds the indents to the base format or starts from an empty one.
    QTextBlockFormat base;
    base.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    base.setAlignment(Qt::AlignJustify);
    DoctrineParagraphLayout::apply(doc, font, base);
    const QTextBlock block = doc.begin();
    const auto m = DoctrineParagraphLayout::marker(q(r.paragraph));
    // An unnumbered paragraph must fail to parse and must also come out of apply() flat and
    // without bold. For the empty paragraph the fragment loop has nothing to visit.
    if (r.kind == 0) {
        EXPECT_FALSE(m);
        EXPECT_EQ(block.blockFormat().leftMargin(), 0);
        EXPECT_EQ(block.blockFormat().textIndent(), 0);
        for (auto it = block.begin(); !it.atEnd(); ++it) EXPECT_FALSE(it.fragment().charFormat().font().bold());
        return;
    }
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, r.kind);
    const QString before = q(r.before), marker = q(r.marker), after = q(r.after);
    // Positions count UTF-16 units. In the row that starts with two spaces and a no-break space,
    // the marker starts at 3 and is 2 long, and the match is 3 + 2 + 2 = 7.
    EXPECT_EQ(m->markerStart, before.size());
    EXPECT_EQ(q(r.paragraph).mid(m->markerStart, m->markerLength), marker);
    EXPECT_EQ(m->matchLength, before.size() + marker.size() + after.size());

    // Indents: the first line k - 1 steps in (16.5 points at 15), the rest under the text.
    const double firstLine = 16.5 * (r.kind - 1);
    // The three pieces are measured apart because only the middle one is bold; one measurement in
    // either font would give a different hanging indent.
    const double width = QFontMetricsF(font).horizontalAdvance(before) + QFontMetricsF(boldOf(font)).horizontalAdvance(marker) +
                         QFontMetricsF(font).horizontalAdvance(after);
    EXPECT_NEAR(block.blockFormat().leftMargin(), std::ceil(width) + firstLine, 1e-9);
    // The negative text indent pulls the first line back by the rounded marker width. For kind 3
    // at 15 points, leftMargin + textIndent = 33, which is two steps, and later lines start at 33
    // plus that width.
    EXPECT_NEAR(block.blockFormat().textIndent(), firstLine - (std::ceil(width) + firstLine), 1e-9);
    EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignJustify);  // the rest of the base style is kept
    EXPECT_EQ(block.blockFormat().lineHeight(), 5);

    // Only the marker is bold.
    for (int i = 0; i < block.length() - 1; ++i) {
        QTextCursor c(&doc);
        // A cursor reports the format of the character before it, so position i + 1 reads
        // character i. The loop stops one short of block.length(), which also counts the block's
        // separator.
        c.setPosition(block.position() + i + 1);
        const bool inMarker = i >= m->markerStart && i < m->markerStart + m->markerLength;
        EXPECT_EQ(c.charFormat().font().bold(), inMarker) << i;
    }
}

// The kind 0 rows mark the edges of the pattern: text straight after the dot ("1.5", "가.나"), a
// syllable outside the series ("각."), a marker in mid-line, and a line separator where a blank
// would be. "제3조목적" and "①총칙" show that kinds 1 and 2 need no blank.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParagraphLayout,
    testing::Values(Row{u"제12조 목적", 1, u"", u"제12조", u" "},
                    Row{u"제5조의2 정의", 1, u"", u"제5조의2", u" "},
                    Row{u"제 3 조 내용", 1, u"", u"제 3 조", u" "},
                    Row{u"제3조목적", 1, u"", u"제3조", u""},
                    Row{u"① 총칙", 2, u"", u"①", u" "},
                    Row{u"①총칙", 2, u"", u"①", u""},
                    Row{u"㉑ 스물하나", 2, u"", u"㉑", u" "},
                    Row{u"㊿ 쉰", 2, u"", u"㊿", u" "},
                    Row{u"\u2474 괄호 숫자", 0, u"", u"", u""},
                    Row{u"1. 항목", 3, u"", u"1.", u" "},
                    Row{u"12.\u3000항목", 3, u"", u"12.", u"\u3000"},
                    Row{u"3.", 3, u"", u"3.", u""},
                    Row{u"1) 항목", 4, u"", u"1)", u" "},
                    Row{u"(1) 항목", 5, u"", u"(1)", u" "},
                    Row{u"가. 항목", 5, u"", u"가.", u" "},
                    Row{u"하. 항목", 5, u"", u"하.", u" "},
                    Row{u"(가) 항목", 6, u"", u"(가)", u" "},
                    Row{u"가) 항목", 6, u"", u"가)", u" "},
                    Row{u"가)", 6, u"", u"가)", u""},
                    Row{u"  \u00A01.  항목", 3, u"  \u00A0", u"1.", u"  "},
                    Row{u"1.5 미터", 0, u"", u"", u""},
                    Row{u"가.나", 0, u"", u"", u""},
                    Row{u"각. 항목", 0, u"", u"", u""},
                    Row{u"본문 1. 중간", 0, u"", u"", u""},
                    Row{u"1.\u2028다음 줄", 0, u"", u"", u""},
                    Row{u"", 0, u"", u"", u""}));

// The limit of 25 takes over just below 22.8 points, since 22.8 × 1.1 = 25.08; at 17 points the
// result is still 18.7.
TEST(ParagraphLayout, StepIsTheSmallerOf25AndElevenTenthsOfTheSize) {
    for (const auto& [points, step] : std::vector<std::pair<double, double>>{{10, 11}, {15, 16.5}, {17, 18.7}, {30, 25}, {22.8, 25}})
        EXPECT_NEAR(DoctrineParagraphLayout::step(points), step, 1e-9) << points;
    // The step follows the font given to the layout.
    for (const auto& [points, step] : std::vector<std::pair<double, double>>{{10, 11}, {15, 16.5}, {30, 25}}) {
        const QFont font = fontOf(points);
        QTextDocument doc;
        doc.setPlainText(q(u"가) 항목"));
        DoctrineParagraphLayout::apply(doc, font, {});
        const auto f = doc.begin().blockFormat();
        // Adding the two cancels the marker's width and leaves the start of the first line. "가)"
        // is kind 6, so that is five steps: 82.5 at 15 points and 125 at 30, where the limit
        // applies.
        EXPECT_NEAR(f.leftMargin() + f.textIndent(), step * 5, 1e-9) << points;
    }
}

TEST(ParagraphLayout, LeadingTabsCountInTheWidth) {
    const QFont font = fontOf(15);
    QTextDocument doc;
    doc.setPlainText(q(u"\t1) 항목"));
    DoctrineParagraphLayout::apply(doc, font, {});
    // A tab at the start of a line runs to the first tab stop, so it counts as the whole stop
    // distance and not as the width of a glyph. The marker is kind 4, hence three steps of 16.5 in
    // the margin.
    const double tab = doc.defaultTextOption().tabStopDistance();
    const double width = tab + QFontMetricsF(boldOf(font)).horizontalAdvance(QStringLiteral("1)")) +
                         QFontMetricsF(font).horizontalAdvance(QStringLiteral(" "));
    EXPECT_NEAR(doc.begin().blockFormat().leftMargin(), std::ceil(width) + 16.5 * 3, 1e-9);
}

TEST(ParagraphLayout, ParagraphsEndAtLineFeedCarriageReturnCrLfAndParagraphSeparator) {
    const QFont font = fontOf(15);
    QTextDocument doc;
    // CR LF has to count as one break, or an empty block would appear between the second and third
    // paragraphs. U+2028 breaks the line but not the block, so "5. 마" sits inside a paragraph that
    // starts with plain text and gets no number.
    doc.setPlainText(q(u"1. 가\r2. 나\r\n3. 다\u20294. 라\n본문\u20285. 마"));
    DoctrineParagraphLayout::apply(doc, font, {});
    std::vector<std::pair<QString, bool>> blocks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) blocks.emplace_back(b.text(), b.blockFormat().leftMargin() > 0);
    const std::vector<std::pair<QString, bool>> expected{
        {q(u"1. 가"), true}, {q(u"2. 나"), true}, {q(u"3. 다"), true}, {q(u"4. 라"), true}, {q(u"본문\u20285. 마"), false}};
    EXPECT_EQ(blocks, expected);
}

TEST(ParagraphLayout, KeepsOtherAttributesAndLeavesUnnumberedParagraphsAlone) {
    const QFont font = fontOf(17);
    QTextDocument doc;
    doc.setPlainText(q(u"제1조 목적\n본문 줄"));
    QTextCursor all(&doc);
    all.select(QTextCursor::Document);
    QTextCharFormat red;
    red.setForeground(QColor(200, 0, 0));
    // The colour is set before the layout runs, so the bold must be merged into the existing
    // character format; replacing that format would lose the red.
    all.mergeCharFormat(red);
    QTextBlockFormat base;
    base.setLineHeight(5, QTextBlockFormat::LineDistanceHeight);
    all.setBlockFormat(base);
    DoctrineParagraphLayout::apply(doc, font, base);
    QTextCursor c(&doc);
    // Position 2 reads the character at index 1, the digit inside the marker "제1조".
    c.setPosition(2);
    EXPECT_TRUE(c.charFormat().font().bold());
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(200, 0, 0));
    const QTextBlock second = doc.begin().next();
    EXPECT_EQ(second.blockFormat().leftMargin(), 0);
    EXPECT_EQ(second.blockFormat().lineHeight(), 5);
    EXPECT_EQ(doc.toPlainText(), q(u"제1조 목적\n본문 줄"));
}

// Nine line feeds separate ten lines, and the byte count catches a dropped or added character that
// leaves the lines as they are. With (?x) the line feeds are layout and match nothing.
TEST(ParagraphLayout, PatternIsTheTenLinesAsWritten) {
    const QString& p = DoctrineParagraphLayout::pattern();
    EXPECT_EQ(p.count(u'\n'), 9);
    EXPECT_EQ(p.toUtf8().size(), 385);
    EXPECT_TRUE(p.startsWith(QStringLiteral("(?x) ^[\\p{Zs}\\t]*\n(?:\n")));
    EXPECT_TRUE(p.endsWith(QStringLiteral(")\n[\\p{Zs}\\t]*")));
}

}  // namespace
