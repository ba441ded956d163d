/*
 * Checks the formatter that turns plain sermon text into attributed text. Number tabs go into the
 * string first, then either the default style or a template's RTF sets fonts and paragraph styles,
 * and later passes for bible layout, verse-number size and right-to-left text edit that result in
 * place. Expected indents are built from the formatter's own marker measurement instead of fixed
 * widths, so they don't depend on the metrics of the font a machine supplies. Positions are UTF-16
 * offsets into the string, often found with indexOf.
 */
#include "sermon-assistant/SermonTextFormatter.h"

#include "host-automation/richtext/RichPasteboardTypes.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace qm;
namespace F = qm::SermonTextFormatter;

namespace {

// The 12 points matter to the verse-number test, which expects 12 wherever the size was left
// alone.
const TextFont kFont{QStringLiteral("Noto Sans CJK KR"), 12};

// value() throws when the character has no paragraph style, so a missing style fails the test
// instead of being compared as a default one.
ParagraphStyle styleAt(const AttributedText& t, qsizetype i) { return t.attributesAt(i).paragraphStyle.value(); }

// The returned fields stand in another order than the parameters: referenceSpacing, the last
// parameter, is the third field, ahead of mode and percent. Passing values straight through in
// parameter order would mix them up.
SermonDefaultStyleLayout layout(double leading, double gap, SermonLineSpacingMode mode = SermonLineSpacingMode::document,
                                double percent = 100, double referenceSpacing = 0) {
    return {leading, gap, referenceSpacing, mode, percent};
}

StoredPasteboardItem rtfItem(const QByteArray& rtf) {
    return StoredPasteboardItem({{pasteboard_types::rtf, rtf}});
}

}  // namespace

// Two spaces after the number still give one tab, a number with no space after it is left alone,
// and a bracketed heading keeps its digits because they don't begin the line.
TEST(SermonTextFormatter, NumberTabsReplaceTheSpaceAfterALeadingVerseNumber) {
    struct Row {
        QString in, out;
    };
    const Row rows[] = {
        {"3. 말씀", "3.\t말씀"},
        {"3.  말씀", "3.\t말씀"},
        {"3.말씀", "3.말씀"},
        {"[요한복음 3:16]", "[요한복음 3:16]"},
        {"[요 3장]\n16. 하나님이\n17. 아들을", "[요 3장]\n16.\t하나님이\n17.\t아들을"},
        {"\n\n", "\n\n"},
    };
    for (const Row& r : rows) {
        const QString got = F::bibleTextWithNumberTabs(r.in);
        EXPECT_EQ(got, r.out) << r.in.toStdString();
        // Line breaks must survive one for one, since paragraph styles are later laid over the
        // lines of this string.
        EXPECT_EQ(got.count(u'\n'), r.in.count(u'\n'));
    }
}

// The two markers here are "1." and "150."; the wider one sets the width for the whole text, so
// the numbers share one text column.
TEST(SermonTextFormatter, MarkerWidthIsTheWidestMarkerRoundedUpAndAtLeastOne) {
    const QString text = "[창 1장]\n1.\t태초에\n150.\t끝";
    // This attributed text is made from the bare string and has no font of its own, so the
    // fallback kFont is what gets measured.
    const double wide = F::widestBibleMarkerWidth(text, AttributedText(text), kFont);
    EXPECT_EQ(wide, std::ceil(F::measuredWidth("150.", kFont)));
    EXPECT_GT(wide, F::widestBibleMarkerWidth("1.\t가", AttributedText("1.\t가"), kFont));

    // Without a marker "1." in the fallback font is measured.
    EXPECT_EQ(F::widestBibleMarkerWidth("본문뿐", AttributedText(), kFont), std::ceil(F::measuredWidth("1.", kFont)));
    // The font of the attributed text wins over the fallback.
    TextAttributes big;
    // At 40 points against a fallback of 12, the two candidate widths are far enough apart to show
    // which font was used.
    big.font = TextFont{kFont.family, 40};
    EXPECT_EQ(F::widestBibleMarkerWidth("7.\t가", AttributedText("7.\t가", big), kFont),
              std::ceil(F::measuredWidth("7.", *big.font)));
    // A zero-size font still yields at least one point.
    EXPECT_GE(F::widestBibleMarkerWidth("", AttributedText(), TextFont{kFont.family, 0.01}), 1.0);
}

// A numbered paragraph starts at the list indent, and its wrapped lines start at list indent plus
// marker width plus gap, where the single tab stop also stands. With indent 0 and gap 8 that is
// marker + 8, so the first line's text and the wrapped lines meet at one column.
TEST(SermonTextFormatter, DefaultStyleHangsNumberedLinesBehindTheirNumbers) {
    // The tabs have to be in the string before it is styled, because the numbered paragraph's tab
    // stop acts on the tab after "16.".
    const QString text = F::bibleTextWithNumberTabs("[요한복음 3장]\n16. 하나님이 세상을\n이어지는 줄");
    const AttributedText out = F::defaultStyledText(text, SermonMaterialKind::bible, kFont,
                                                    layout(0, 8, SermonLineSpacingMode::document, 100, 6), true);
    const double marker = F::widestBibleMarkerWidth(text, AttributedText(text), kFont);
    const ParagraphStyle heading = styleAt(out, 0);
    // The 6 is the layout's referenceSpacing, which goes below the bracketed heading.
    EXPECT_EQ(heading.paragraphSpacing, 6);
    EXPECT_EQ(heading.headIndent, 0);
    const ParagraphStyle numbered = styleAt(out, text.indexOf("16."));
    EXPECT_EQ(numbered.firstLineHeadIndent, 0);
    EXPECT_EQ(numbered.headIndent, marker + 8);
    ASSERT_EQ(numbered.tabStops.size(), 1u);
    EXPECT_EQ(numbered.tabStops[0], (TabStop{marker + 8, TextAlignment::Left}));
    EXPECT_EQ(numbered.defaultTabInterval, 8);
    // In document mode the multiple stays 0 whatever the percent, so the 100 in the layout has no
    // effect here.
    EXPECT_EQ(numbered.lineHeightMultiple, 0);
    // The line after the verse begins a paragraph of its own and has no number, so it gets the
    // plain list indent, here 0.
    const ParagraphStyle plain = styleAt(out, text.indexOf("이어지는"));
    EXPECT_EQ(plain.headIndent, 0);
    EXPECT_EQ(out.attributesAt(text.size() - 1).font, kFont);

    // A list indent moves the number; a tiny gap still gives a tab interval of one point.
    const AttributedText indented = F::defaultStyledText(text, SermonMaterialKind::bible, kFont, layout(10, 0.5), true);
    // With list indent 10 and gap 0.5 the text column is marker + 10 + 0.5. The tab interval
    // follows the gap but not below 1, so 0.5 becomes 1.
    const ParagraphStyle s = styleAt(indented, text.indexOf("16."));
    EXPECT_EQ(s.firstLineHeadIndent, 10);
    EXPECT_EQ(s.headIndent, marker + 10.5);
    EXPECT_EQ(s.defaultTabInterval, 1);
    EXPECT_EQ(styleAt(indented, text.indexOf("이어지는")).headIndent, 10);

    // With numbers off a numbered line is an ordinary paragraph.
    const AttributedText off = F::defaultStyledText(text, SermonMaterialKind::bible, kFont, layout(0, 8), false);
    EXPECT_EQ(styleAt(off, text.indexOf("16.")).headIndent, 0);
    EXPECT_EQ(styleAt(off, text.indexOf("16.")).tabStops, ParagraphStyle::defaultTabStops());
}

// In custom mode the multiple is the percent over 100, so 160 gives 1.6, for bible text and other
// kinds alike. Indents and the spacing below a heading belong to the bible kind, and the layout's
// 4, 8 and 6 must leave the others at 0.
TEST(SermonTextFormatter, LineSpacingMultipleFollowsTheModeAndOtherKindsGetNoIndents) {
    const QString text = "1.\t첫째\n[머리]\n둘째";
    for (SermonMaterialKind kind : allSermonMaterialKinds) {
        const AttributedText custom =
            F::defaultStyledText(text, kind, kFont, layout(4, 8, SermonLineSpacingMode::custom, 160, 6), true);
        const AttributedText document =
            F::defaultStyledText(text, kind, kFont, layout(4, 8, SermonLineSpacingMode::document, 160, 6), true);
        // Offsets 0 and 4 lie in the numbered paragraph "1.\t첫째", and 9 is the closing bracket of
        // the heading.
        for (qsizetype i : {0, 4, 9}) {
            EXPECT_DOUBLE_EQ(styleAt(custom, i).lineHeightMultiple, 1.6);
            EXPECT_EQ(styleAt(document, i).lineHeightMultiple, 0);
            if (kind != SermonMaterialKind::bible) {
                EXPECT_EQ(styleAt(custom, i).headIndent, 0);
                EXPECT_EQ(styleAt(custom, i).firstLineHeadIndent, 0);
                EXPECT_EQ(styleAt(custom, i).paragraphSpacing, 0);
            }
        }
    }
}

// Two template paragraphs meet five text paragraphs: the first takes the first format and the
// other four take the second. RTF counts indents in twentieths of a point and font sizes in half
// points, so \li200 is 10 points and \fs36 is 18.
TEST(SermonTextFormatter, TemplateParagraphsApplyInOrderAndTheLastRepeats) {
    // First paragraph: leading spaces, then a bold link; second: a larger Times paragraph.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\froman Times;}"
        "\\pard\\li100\\sa20\\f0\\fs24   {\\field{\\*\\fldinst HYPERLINK \"http://example.com\"}{\\fldrslt \\b First}}\\par"
        "\\pard\\li200\\f1\\fs36 Second\\par}";
    const QString text = "가\n나\n다\n라\n마";
    // The empty item in front has no formatting to offer, and the RTF in the item behind it is
    // used all the same.
    const AttributedText out = F::templateStyledText(text, "주보", {StoredPasteboardItem(), rtfItem(rtf)});
    ASSERT_EQ(out.string(), text);

    const TextAttributes first = out.attributesAt(0);
    ASSERT_TRUE(first.font);
    EXPECT_TRUE(first.font->bold);  // sampled at "First", not at the spaces
    // Bold is taken over from the link text but the link itself is not, or the sermon's own words
    // would point to the template's address.
    EXPECT_FALSE(first.link);
    EXPECT_EQ(first.paragraphStyle->headIndent, 100.0 / 20);
    // These offsets are the single letters of paragraphs two to five, with a line break between
    // each pair.
    for (qsizetype i : {2, 4, 6, 8}) {
        const TextAttributes a = out.attributesAt(i);
        EXPECT_EQ(a.font->pointSize, 18) << i;
        EXPECT_FALSE(a.font->bold);
        EXPECT_EQ(a.paragraphStyle->headIndent, 10);
    }
}

// Two failures are told apart: no item with rich formatting, which covers an empty list too, and
// RTF that is present but holds no text to sample. Both messages quote the template's name.
TEST(SermonTextFormatter, TemplateWithoutUsableFormattingFailsWithItsName) {
    struct Row {
        std::vector<StoredPasteboardItem> items;
        QString message;
    };
    const Row rows[] = {
        {{StoredPasteboardItem({{pasteboard_types::plainText, "x"}})}, "‘설교’ 템플릿에서 적용할 글자·문단 서식을 찾지 못했습니다."},
        {{}, "‘설교’ 템플릿에서 적용할 글자·문단 서식을 찾지 못했습니다."},
        {{rtfItem("{\\rtf1\\ansi}")}, "‘설교’ 템플릿의 서식이 비어 있습니다."},
    };
    for (const Row& r : rows) {
        try {
            F::templateStyledText("본문", "설교", r.items);
            // Reached when the call returned normally; without it a row that raises no error would
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << r.message.toStdString();
        } catch (const SermonLookupError& e) {
            EXPECT_EQ(e.message(), r.message);
        }
    }
}

// The template brings a left indent of 20 points, a first-line indent of -5, 4 points before and 2
// after. Normalising replaces the indents and the space before, and sets the heading's space after
// from the layout, here 0, while other paragraphs keep their 2.
TEST(SermonTextFormatter, NormalisedBibleLayoutReplacesTheTemplateIndents) {
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\pard\\li400\\fi-100\\sb80\\sa40\\f0\\fs24 T\\par}";
    const QString text = "[시 23편]\n1.\t여호와는\n이어짐";
    AttributedText out = F::templateStyledText(text, "t", {rtfItem(rtf)});
    F::normalizeBibleParagraphLayout(out, kFont, layout(30, 8), true);
    // Measured on the styled text, so the template's font decides the width and kFont serves just
    // as the fallback.
    const double marker = F::widestBibleMarkerWidth(text, out, kFont);

    const ParagraphStyle heading = styleAt(out, 0);
    EXPECT_EQ(heading.paragraphSpacingBefore, 0);
    EXPECT_EQ(heading.paragraphSpacing, 0);
    EXPECT_EQ(heading.headIndent, 0);
    const ParagraphStyle numbered = styleAt(out, text.indexOf("1."));
    EXPECT_EQ(numbered.headIndent, marker + 8);  // the list indent plays no part here
    EXPECT_EQ(numbered.firstLineHeadIndent, 0);
    EXPECT_EQ(numbered.tabStops, (std::vector<TabStop>{{marker + 8, TextAlignment::Left}}));
    EXPECT_EQ(numbered.defaultTabInterval, 8);
    const ParagraphStyle plain = styleAt(out, text.indexOf("이어짐"));
    EXPECT_EQ(plain.headIndent, 0);
    EXPECT_EQ(plain.paragraphSpacing, 2);  // the template's spacing after stays
    EXPECT_EQ(plain.paragraphSpacingBefore, 0);
}

// Sizes are held between 4 and 72, and no size leaves the 12 points untouched.
TEST(SermonTextFormatter, ContinuousVerseNumberSizeIsClampedAndRangesCut) {
    struct Row {
        std::optional<double> size;
        std::optional<double> expected;
    };
    const Row rows[] = {{2, 4}, {96, 72}, {9, 9}, {std::nullopt, std::nullopt}};
    const QString text = "16하나님이 17또";
    for (const Row& r : rows) {
        AttributedText t = F::defaultStyledText(text, SermonMaterialKind::bible, kFont, layout(0, 8), false);
        // The text has 10 units, so {6, 50} is cut to run from 6 to the end, which is why the last
        // character is expected to change. {-3, 1} ends before the text begins and {3, 0} is
        // empty, so neither touches anything.
        F::applyContinuousVerseNumberFont(t, {{0, 2}, {6, 50}, {-3, 1}, {3, 0}}, r.size);
        const double want = r.expected.value_or(12);
        EXPECT_EQ(t.attributesAt(0).font->pointSize, want);
        EXPECT_EQ(t.attributesAt(2).font->pointSize, 12);
        EXPECT_EQ(t.attributesAt(text.size() - 1).font->pointSize, want);
        EXPECT_EQ(t.attributesAt(0).font->family, kFont.family);
        EXPECT_EQ(t.string(), text);
    }
}

// Numbers at the start of a line are found in the text itself, including a span such as "3–5."; a
// number inside the running text, like the 7, has to be passed in as a range.
TEST(SermonTextFormatter, HebrewParagraphsRunRightToLeftWithNumbersEmbeddedLeftToRight) {
    const QString text = "[창세기 1장]\n12. בְּרֵאשִׁית\n3–5. וְהָאָרֶץ\nאֱלֹהִים 7 אֹור";
    AttributedText t = F::defaultStyledText(text, SermonMaterialKind::bible, kFont, layout(0, 8), false);
    const qsizetype seven = text.indexOf(u'7');
    // The second range starts on the last character but runs past the end, and is dropped whole
    // instead of being cut as the verse-number font does.
    F::applyRightToLeftBibleLayout(t, {{seven, 1}, {text.size() - 1, 10}});

    const std::vector<int> ltr{0};
    const ParagraphStyle heading = styleAt(t, 0);
    EXPECT_EQ(heading.baseWritingDirection, WritingDirection::LeftToRight);
    EXPECT_EQ(heading.alignment, TextAlignment::Left);
    EXPECT_EQ(t.attributesAt(3).writingDirection, ltr);

    for (const QString& marker : {QStringLiteral("12."), QStringLiteral("3–5.")}) {
        const qsizetype at = text.indexOf(marker);
        const ParagraphStyle s = styleAt(t, at);
        EXPECT_EQ(s.baseWritingDirection, WritingDirection::RightToLeft);
        EXPECT_EQ(s.alignment, TextAlignment::Right);
        // The tab stops of the earlier default style must be gone and the interval 0, as the
        // number is placed by writing direction here.
        EXPECT_TRUE(s.tabStops.empty());
        EXPECT_EQ(s.defaultTabInterval, 0);
        // The dash and the full stop count as part of the number; left without the direction, they
        // could be drawn on the wrong side of the digits.
        for (qsizetype i = at; i < at + marker.size(); ++i) EXPECT_EQ(t.attributesAt(i).writingDirection, ltr) << i;
        // One past the marker is the space, so this looks at the first Hebrew letter, which must
        // keep its natural direction.
        EXPECT_FALSE(t.attributesAt(at + marker.size() + 1).writingDirection);
    }
    EXPECT_EQ(t.attributesAt(seven).writingDirection, ltr);
    EXPECT_FALSE(t.attributesAt(seven - 2).writingDirection);
    EXPECT_FALSE(t.attributesAt(text.size() - 1).writingDirection);  // a range past the end is skipped
}
