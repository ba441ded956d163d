/*
 * Pins the output of the host-specific RTF and XHTML writers and of the general RTF writer, mostly
 * as exact strings or fragments, so the order of control words and the placement of line breaks
 * are part of what is checked. Small helpers build a text with a given font size and return the
 * host RTF as a std::string for comparison. The last test covers the line spacing change, which
 * returns a new text instead of altering its input.
 */
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>

namespace qm {
namespace {

// What the host writer puts before the first paragraph when the host font is F. One test cuts this
// prefix off by its length, so it has to match byte for byte, including the final line break.
const std::string kHeader =
    "{\\rtf1\\ansi\\kis94\\deff1\\deflang1042\\ansicpg949\n"
    "{\\fonttbl\n"
    "{\\f0\\fnil\\fcharset0\\fprq0 F;}\n"
    "{\\f1\\fnil\\fcharset129\\fprq2 F;}}\n"
    "{\\colortbl;\\red0\\green0\\blue0;}\n"
    "\\viewkind4\\uc1\\deftab720\n";
// Follows the \fs word of each host run. The trailing space ends \f1 and is not part of the text.
const std::string kRun = "\\cf1\\lang1042\\hich\\af1\\dbch\\af1\\loch\\f1 ";

// Sets a font and no paragraph style. That matters for the expected strings: without a style no
// \tx is written, while a default style brings its own tab stops.
TextAttributes sized(double pt) {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("F"), pt};
    return a;
}

std::string rtf(const AttributedText& t, const QString& font = QStringLiteral("F")) {
    return ScrivelRichTextWriter::rtfData(t, font).toStdString();
}

TEST(RichTextRtfWriter, EmptyTextIsHeaderAndClosingBrace) {
    EXPECT_EQ(rtf(AttributedText()), kHeader + "}");
}

// \fs counts half points, hence 24. The paragraph is closed by \par although the text has no line
// break.
TEST(RichTextRtfWriter, HangulAt12PointIsOneParagraphOfEucKrEscapes) {
    AttributedText t(QStringLiteral("가나"), sized(12));
    EXPECT_EQ(rtf(t), kHeader +
                          "\\pard\\plain \\ltrpar\\ql\\sb0\\sa0\\fi0\\li0\\lin0\\ri0\\nowidctlpar\\faroman\n"
                          "{\\fs24" +
                          kRun + "\\'b0\\'a1\\'b3\\'aa}\\par\n}");
}

TEST(RichTextRtfWriter, VerseLineWithHangingIndentTabStopAndLineSpacing) {
    TextAttributes a = sized(11);
    ParagraphStyle st;
    st.headIndent = 22;
    // Lengths are written in twentieths of a point and the first line relative to the head indent:
    // \li is 22 * 20 = 440 and \fi is (0 - 22) * 20 = -440. Line spacing is in 240ths of a line,
    // 1.6 * 240 = 384, marked as a multiple by \slmult1.
    st.firstLineHeadIndent = 0;
    st.lineHeightMultiple = 1.6;
    st.tabStops = {{22}};
    a.paragraphStyle = st;
    AttributedText t(QStringLiteral("1.\t태초에"), a);
    EXPECT_EQ(rtf(t), kHeader +
                          "\\pard\\plain \\ltrpar\\ql\\sb0\\sa0\\fi-440\\li440\\lin440\\ri0\\sl384\\slmult1\\tx440"
                          "\\nowidctlpar\\faroman\n"
                          "{\\fs22" +
                          kRun + "1.\\tab \\'c5\\'c2\\'c3\\'ca\\'bf\\'a1}\\par\n}");
}

TEST(RichTextRtfWriter, CharacterEscapes) {
    struct Row {
        QString text;
        std::string escaped;
    };
    const Row rows[] = {
        {QStringLiteral("\u05D0"), "\\u1488?"},
        {QString::fromUcs4(U"\U0001F600"), "\\u-10179?\\u-8704?"},
        {QStringLiteral("a{b}\\c"), "a\\{b\\}\\\\c"},
        {QStringLiteral("x\ty"), "x\\tab y"},
        {QStringLiteral("\u2029"), "\\u8233?"},
        // A Hangul syllable outside KS X 1001 has no EUC-KR bytes.
        {QStringLiteral("똠"), "\\u-18912?"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(RtfWriter::hostEncoded(r.text).toStdString(), r.escaped) << r.text.toStdString();
}

// The general exporter (no host font): control characters of the text are escaped, so a
// typed "\\par" stays text; non-ASCII goes out as \\uN?.
TEST(RichTextRtfWriter, GeneralExporterEscapesBackslashesAndBraces) {
    const AttributedText t(QStringLiteral("a\\par {x}\n가"));
    // Here \par appears only where the text has a line break, so the last paragraph has none,
    // unlike in the host writer. The syllable is U+AC00, 44032 - 65536 = -21504. Without a font
    // the run gets neither \fs nor \f.
    EXPECT_EQ(RtfWriter::rtfData(t).toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\n{\\fonttbl}\n{\\colortbl;}\n"
              "\\pard {\\plain\\cf0 a\\\\par \\{x\\}}\\par\n"
              "\\pard {\\plain\\cf0 \\u-21504?}\n}");
}

// Every family named goes to Latin and East Asian characters alike; a run without one names
// none and no unnamed default stands in for it (a reader would take that as a family).
TEST(RichTextRtfWriter, GeneralExporterNamesEachRunsFamilyForBothScripts) {
    TextAttributes red;
    red.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 12, true, false};
    red.foregroundColor = TextColor{192, 0, 0};
    TextAttributes body;
    body.font = TextFont{QStringLiteral("DejaVu Serif"), 10.5, false, true};
    body.underlineStyle = 1;
    // Fonts and colours are numbered from 1 in order of first use, so this run's DejaVu Serif
    // becomes \f1 although red was set up first. Runs without a colour use \cf0.
    AttributedText t(QStringLiteral("은혜 "), body);
    t.append(AttributedText(QStringLiteral("굵게"), red));
    // No font, so no size or family is written. The first of the two spaces after \cf0 in the
    // expected string ends the control word; the second is the run's own.
    t.append(AttributedText(QStringLiteral(" 1,234"), TextAttributes{}));
    TextAttributes unnamed;
    unnamed.font = TextFont{QString(), 11};
    t.append(AttributedText(QStringLiteral("x"), unnamed));
    EXPECT_EQ(RtfWriter::rtfData(t).toStdString(),
              "{\\rtf1\\ansi\\ansicpg1252\\uc1\n"
              "{\\fonttbl{\\f1\\fnil DejaVu Serif;}{\\f2\\fnil Noto Serif CJK KR;}}\n"
              "{\\colortbl;\\red192\\green0\\blue0;}\n"
              "\\pard {\\plain\\fs21\\i\\ul\\cf0\\hich\\af1\\dbch\\af1\\loch\\f1 \\u-14528?\\u-10724? }"
              "{\\plain\\fs24\\b\\cf1\\hich\\af2\\dbch\\af2\\loch\\f2 \\u-21131?\\u-21364?}"
              "{\\plain\\cf0  1,234}{\\plain\\fs22\\cf0 x}\n}");
}

TEST(RichTextRtfWriter, KoreanFontNameIsEscapedInBothTableEntries) {
    // The font table is written for an empty text too. Unescaped braces in the name would open and
    // close groups inside the table.
    std::string out = rtf(AttributedText(), QStringLiteral("바탕{x}"));
    EXPECT_NE(out.find("\\fprq0 \\'b9\\'d9\\'c5\\'c1\\{x\\};}"), std::string::npos) << out;
    EXPECT_NE(out.find("\\fprq2 \\'b9\\'d9\\'c5\\'c1\\{x\\};}}"), std::string::npos) << out;
}

TEST(RichTextRtfWriter, SizesIndentsAndTabsRoundHalfAwayFromZero) {
    struct Row {
        double size, head, first, tab, multiple;
        std::string expected;
    };
    // The size 10.25 is the half case: 20.5 half points become 21, where rounding to even would
    // give 20. Indents and tabs are multiplied by 20, so 21.5 becomes 430 and -0.75 becomes -15.
    // Equal head and first-line indents give \fi0 even when both are negative.
    const Row rows[] = {
        {10.5, 0, 0, 21.5, 0, "\\fi0\\li0\\lin0\\ri0\\tx430\\nowidctlpar\\faroman\n{\\fs21"},
        {10.25, 20, 0, 1, 0, "\\fi-400\\li400\\lin400\\ri0\\tx20\\nowidctlpar\\faroman\n{\\fs21"},
        {12, -0.75, -0.75, 1, 1.6, "\\fi0\\li-15\\lin-15\\ri0\\sl384\\slmult1\\tx20\\nowidctlpar"},
        {12, 0, 0, 1, 0, "\\ri0\\tx20\\nowidctlpar"},  // multiple 0: no \sl
    };
    for (const Row& r : rows) {
        TextAttributes a = sized(r.size);
        ParagraphStyle st;
        st.headIndent = r.head;
        st.firstLineHeadIndent = r.first;
        st.lineHeightMultiple = r.multiple;
        // Replaces the default stops, so that exactly one \tx stands before \nowidctlpar.
        st.tabStops = {{r.tab}};
        a.paragraphStyle = st;
        std::string out = rtf(AttributedText(QStringLiteral("x"), a));
        EXPECT_NE(out.find(r.expected), std::string::npos) << out;
    }
}

TEST(RichTextRtfWriter, DefaultStyleCarriesItsTwelveDefaultTabStops) {
    TextAttributes a = sized(12);
    a.paragraphStyle = ParagraphStyle{};
    std::string out = rtf(AttributedText(QStringLiteral("x"), a));
    // The stops are 28 points apart: 28 * 20 = 560 for the first and 12 * 560 = 6720 for the last.
    // Finding \nowidctlpar directly after 6720 shows that no stop follows the twelfth.
    EXPECT_NE(out.find("\\tx560\\tx1120\\tx1680"), std::string::npos);
    EXPECT_NE(out.find("\\tx6720\\nowidctlpar"), std::string::npos);
}

TEST(RichTextRtfWriter, ParagraphsFontRunsAndFallbackSizes) {
    // Positions: a is 0, b is 1, the two line breaks are 2 and 3, c and d are 4 and 5, and the
    // last line break is 6. That gives three paragraphs, the middle one empty; the final line
    // break opens no fourth.
    AttributedText t(QStringLiteral("ab\n\ncd\n"), sized(12));
    // Same size, other family: still a new group. Other attributes: no new group.
    TextAttributes other = sized(12);
    other.font->family = QStringLiteral("G");
    t.setAttributes({1, 1}, other);
    TextAttributes red = sized(12);
    red.foregroundColor = TextColor{255, 0, 0};
    t.setAttributes({5, 1}, red);
    t.setAttributes({6, 1}, TextAttributes{});  // the trailing LF itself carries nothing
    std::string out = rtf(t);
    std::string body = out.substr(kHeader.size());
    const std::string pard = "\\pard\\plain \\ltrpar\\ql\\sb0\\sa0\\fi0\\li0\\lin0\\ri0\\nowidctlpar\\faroman\n";
    // Family G is never named: b gets a group of its own but still uses \f1. The red d stays in
    // one group with c, and the empty paragraph keeps a group holding only its size and font
    // words.
    EXPECT_EQ(body, pard + "{\\fs24" + kRun + "a}{\\fs24" + kRun + "b}\\par\n" +  //
                        pard + "{\\fs24" + kRun + "}\\par\n" +                    //
                        pard + "{\\fs24" + kRun + "cd}\\par\n}");
    // No font at all: 11 pt for the paragraph and its runs.
    EXPECT_NE(rtf(AttributedText(QStringLiteral("z"))).find("{\\fs22" + kRun + "z}"), std::string::npos);
}

TEST(RichTextRtfWriter, NonFiniteMeasurementsWriteZero) {
    TextAttributes a = sized(std::numeric_limits<double>::quiet_NaN());
    ParagraphStyle st;
    // The first-line offset is taken relative to this indent, so it is not finite either and both
    // must come out as 0. Converting such a value straight to an integer would be undefined in
    // C++.
    st.headIndent = std::numeric_limits<double>::infinity();
    st.tabStops = {};
    a.paragraphStyle = st;
    std::string out = rtf(AttributedText(QStringLiteral("x"), a));
    EXPECT_NE(out.find("\\fs0"), std::string::npos);
    EXPECT_NE(out.find("\\fi0\\li0"), std::string::npos);
}

TEST(RichTextXhtmlWriter, EmptyTextAndEscapedFontExample) {
    const std::string head =
        "<html xmlns=\"http://www.w3.org/TR/REC-html40\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:w=\"urn:schemas-microsoft-com:office:word\"><head><meta content=\"text/html; charset=utf-8\" "
        "http-equiv=\"content-type\"/><style type=\"text/css\">p.0{margin:0pt;text-align:left;word-break:break-hangul;}"
        "</style></head><body><!--StartFragment-->";
    const std::string tail = "<!--EndFragment--></body></html>";
    // With no text there is no paragraph and no span, so the font name does not appear in the
    // output at all.
    EXPECT_EQ(ScrivelRichTextWriter::xhtmlData(AttributedText(), QStringLiteral("A&B")).toStdString(), head + tail);

    // Only the size is taken from the attributes. The family F is ignored in favour of the host
    // font passed in, which has its ampersand escaped in each of the three font properties.
    AttributedText t(QStringLiteral("가나"), sized(12));
    EXPECT_EQ(ScrivelRichTextWriter::xhtmlData(t, QStringLiteral("A&B")).toStdString(),
              head +
                  "<p class=\"0\" style=\"margin-left:0.00pt;text-indent:0.00pt;margin-top:0pt;margin-bottom:0.00pt;"
                  "word-break:break-hangul;white-space:pre-wrap;mso-pagination:none;text-autospace:none;\">"
                  "<span lang=\"KO\" style=\"font-family:A&amp;B;mso-fareast-font-family:A&amp;B;"
                  "mso-ascii-font-family:A&amp;B;font-size:12.00pt;\">가나</span></p>" +
                  tail);
}

TEST(RichTextXhtmlWriter, ParagraphStylesBlankLinesAndTextEscapes) {
    TextAttributes a = sized(10.5);
    ParagraphStyle st;
    st.headIndent = 20;
    st.lineHeightMultiple = 1.6;
    a.paragraphStyle = st;
    // The text already contains an entity, whose ampersand must be escaped again so that it shows
    // literally. The blank line in the middle becomes a paragraph of its own.
    AttributedText t(QStringLiteral("a<b &lt;\t\"\n\nc"), a);
    std::string out = ScrivelRichTextWriter::xhtmlData(t, QStringLiteral("F")).toStdString();
    // The indent of the first line is relative to the margin, 0 - 20 = -20, and the multiple 1.6
    // is written as a percentage.
    EXPECT_NE(out.find("margin-left:20.00pt;text-indent:-20.00pt;margin-top:0pt;margin-bottom:0.00pt;"
                       "line-height:160.00%;word-break"),
              std::string::npos);
    EXPECT_NE(out.find(">a&lt;b &amp;lt;&#9;&quot;</span>"), std::string::npos) << out;
    // The empty paragraph holds a non-breaking space at the text's size, so its span is not left
    // empty.
    EXPECT_NE(out.find("font-size:10.50pt;\">&nbsp;</span>"), std::string::npos);
    // The paragraphs use pre-wrap, under which a raw line break in the output would be displayed.
    EXPECT_EQ(out.find('\n'), std::string::npos);
    EXPECT_TRUE(ScrivelRichTextWriter::needsPreciseParagraphLayout(t));
    EXPECT_FALSE(ScrivelRichTextWriter::needsPreciseParagraphLayout(AttributedText(QStringLiteral("x"), sized(3))));
    EXPECT_FALSE(ScrivelRichTextWriter::needsPreciseParagraphLayout(AttributedText()));
}

TEST(RichTextXhtmlWriter, NumbersIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because a later setlocale call may overwrite the string the pointer refers
    // to.
    std::string saved = previous ? previous : "C";
    // Only a locale with a decimal comma shows the fault; without one the test says so.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    std::string out = ScrivelRichTextWriter::xhtmlData(AttributedText(QStringLiteral("x"), sized(10.5)),
                                                       QStringLiteral("F"))
                          .toStdString();
    // The locale belongs to the whole process, so it is put back as soon as the output is built;
    // otherwise later tests would run with a decimal comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_NE(out.find("font-size:10.50pt;"), std::string::npos);
}

TEST(RichTextLineSpacing, PercentToMultiple) {
    struct Row {
        double percent, multiple;
    };
    // The multiple is the percentage divided by 100 and held between 0.5 and 5.0: 10 is raised to
    // 0.5 and 1000 lowered to 5.0. Fractions are kept, 50.5 gives 0.505. NaN and negative infinity
    // end at the lower bound.
    const Row rows[] = {{50, 0.5}, {std::nan(""), 0.5}, {10, 0.5}, {50.5, 0.505}, {160, 1.6}, {1000, 5.0}, {-std::numeric_limits<double>::infinity(), 0.5}};
    // Fixed line heights and extra spacing have to be cleared by the call, while the head indent
    // is there to show that the rest of the style survives.
    ParagraphStyle fixed;
    fixed.minimumLineHeight = 30;
    fixed.maximumLineHeight = 40;
    fixed.lineSpacing = 3;
    fixed.headIndent = 7;
    TextAttributes a;
    a.paragraphStyle = fixed;
    AttributedText t(QStringLiteral("one\ntwo"), a);
    // Position 5 is the w of "two". It loses its style, and the call must give it the one found at
    // the start of its paragraph, position 4.
    t.setAttributes({5, 1}, TextAttributes{});  // a second style value inside paragraph two
    for (const Row& r : rows) {
        AttributedText out = ScrivelRichTextWriter::applyingLineSpacingPercent(r.percent, t);
        for (const auto& run : out.runs()) {
            ASSERT_TRUE(run.attributes->paragraphStyle);
            const ParagraphStyle& st = *run.attributes->paragraphStyle;
            EXPECT_DOUBLE_EQ(st.lineHeightMultiple, r.multiple) << r.percent;
            EXPECT_EQ(st.minimumLineHeight, 0);
            EXPECT_EQ(st.maximumLineHeight, 0);
            EXPECT_EQ(st.lineSpacing, 0);
            EXPECT_EQ(st.headIndent, 7);  // taken from the paragraph's start
        }
        // Once each character has the same style again the runs merge into one, across the line
        // break as well.
        EXPECT_EQ(out.runs().size(), 1u);
    }
    EXPECT_EQ(t.attributesAt(0).paragraphStyle->minimumLineHeight, 30);  // input unchanged
}

}  // namespace
}  // namespace qm
