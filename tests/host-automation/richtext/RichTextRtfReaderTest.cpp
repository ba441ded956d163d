/*
 * Feeds RTF byte strings to RtfReader::read and checks the attributed text that comes back, both
 * its string and the attributes at chosen positions. Two tests close the loop through a writer: a
 * text is written, read again and compared character by character, so a change in a writer can
 * fail here too. The others use handwritten RTF for code pages, properties, tables, attachments
 * and refused input. Positions passed to attributesAt count UTF-16 units of the decoded string, so
 * editing a source literal shifts the indices below it.
 */
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/RtfWriter.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// A refusal is recorded as a non-fatal failure and the caller goes on with an empty text. Callers
// that index into the result therefore assert its string or length first, so that a refused input
// ends the test there.
AttributedText readOrFail(const QByteArray& rtf) {
    auto t = RtfReader::read(rtf);
    EXPECT_TRUE(t.has_value()) << rtf.toStdString();
    return t.value_or(AttributedText());
}

TEST(RichTextRtfReader, HostWriterRoundTripKeepsTextSizesAndIndents) {
    TextAttributes verse;
    verse.font = TextFont{QStringLiteral("바탕"), 11};
    ParagraphStyle st;
    // A hanging indent: the writer stores the first line relative to the head indent, as \li440
    // and \fi-440, and the reader has to add them up again, 22 - 22 = 0.
    st.headIndent = 22;
    st.firstLineHeadIndent = 0;
    st.paragraphSpacing = 6;
    st.lineHeightMultiple = 1.6;
    st.tabStops = {{22}};
    verse.paragraphStyle = st;
    TextAttributes body;
    body.font = TextFont{QStringLiteral("바탕"), 10.5};
    ParagraphStyle plain;
    plain.headIndent = 14;
    plain.firstLineHeadIndent = 28;
    // A default ParagraphStyle carries tab stops of its own, so an empty list has to be set
    // explicitly to test a paragraph without them.
    plain.tabStops = {};
    body.paragraphStyle = plain;

    AttributedText t(QStringLiteral("1.\t태초에 {하나님이}\n"), verse);
    t.append(AttributedText(QStringLiteral("\u05D0 😀 a\\b 똠\n"), body));
    TextAttributes big = body;
    big.font->pointSize = 20;
    // Counted from the end, the line break is length - 1 and the syllable length - 2, so this
    // enlarges only the space between emoji text and syllable. It forces a separate size group in
    // the middle of a paragraph.
    t.setAttributes({t.length() - 3, 1}, big);

    AttributedText back = readOrFail(ScrivelRichTextWriter::rtfData(t, QStringLiteral("바탕")));
    EXPECT_EQ(back.string(), t.string());
    // Fatal, because the loop uses the same index in both texts.
    ASSERT_EQ(back.length(), t.length());
    for (qsizetype i = 0; i < t.length(); ++i) {
        const TextAttributes& want = t.attributesAt(i);
        const TextAttributes& got = back.attributesAt(i);
        if (t.string()[i] == u'\n') continue;  // \par carries the outer group's size
        // Font and paragraph style are optional and are dereferenced just below, so an absent one
        // has to stop the test here.
        ASSERT_TRUE(got.font && got.paragraphStyle) << i;
        EXPECT_EQ(got.font->family, QStringLiteral("바탕"));
        EXPECT_DOUBLE_EQ(got.font->pointSize, want.font->pointSize) << i;
        EXPECT_DOUBLE_EQ(got.paragraphStyle->headIndent, want.paragraphStyle->headIndent) << i;
        EXPECT_DOUBLE_EQ(got.paragraphStyle->firstLineHeadIndent, want.paragraphStyle->firstLineHeadIndent) << i;
        EXPECT_DOUBLE_EQ(got.paragraphStyle->paragraphSpacing, want.paragraphStyle->paragraphSpacing) << i;
        EXPECT_DOUBLE_EQ(got.paragraphStyle->lineHeightMultiple, want.paragraphStyle->lineHeightMultiple) << i;
        EXPECT_EQ(got.paragraphStyle->tabStops, want.paragraphStyle->tabStops) << i;
    }
    // Written again, the bytes are the same.
    EXPECT_EQ(ScrivelRichTextWriter::rtfData(back, QStringLiteral("바탕")),
              ScrivelRichTextWriter::rtfData(t, QStringLiteral("바탕")));
}

// One paragraph carrying every attribute the reader knows, read, written by the general
// writer and read again: each character comes back with the same attributes.
TEST(RichTextRtfReader, GeneralWriterRoundTripKeepsEveryAttributeTheReaderKnows) {
    const QByteArray source =
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\n"
        "{\\fonttbl{\\f1\\fnil Noto Serif CJK KR;}{\\f2\\fnil DejaVu Sans;}}\n"
        "{\\colortbl;\\red10\\green120\\blue200;\\red192\\green0\\blue0;}\n"
        "\\pard\\qj\\rtlpar\\li360\\fi240\\ri180\\sb120\\sa80\\sl-300\\slmult0\\tqr\\tx720\\tqc\\tx1440\\tx2160 "
        "{\\plain\\fs26\\b\\i\\uldb\\striked1\\cf1\\hich\\af1\\dbch\\af1\\loch\\f1 Grace \\u51008?\\u54812?}"
        "{\\plain\\fs22\\ul\\strike\\cf2\\hich\\af2\\dbch\\af2\\loch\\f2  plain\\tab x }"
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt "
        "{\\plain\\fs22\\cf0\\hich\\af2\\dbch\\af2\\loch\\f2 link}}}\\par\n}";
    const AttributedText original = readOrFail(source);
    ASSERT_EQ(original.string(), QStringLiteral("Grace 은혜 plain\tx link\n"));
    // The paragraph is what it says, so the comparison below means something.
    const TextAttributes& first = original.attributesAt(0);
    ASSERT_TRUE(first.font && first.paragraphStyle);
    EXPECT_EQ(*first.font, (TextFont{QStringLiteral("Noto Serif CJK KR"), 13, true, true}));
    EXPECT_EQ(first.underlineStyle, 2);
    EXPECT_EQ(first.strikethroughStyle, 2);
    EXPECT_EQ(first.foregroundColor, (TextColor{10, 120, 200}));
    const ParagraphStyle& p = *first.paragraphStyle;
    EXPECT_EQ(p.alignment, TextAlignment::Justified);
    EXPECT_EQ(p.baseWritingDirection, WritingDirection::RightToLeft);
    EXPECT_DOUBLE_EQ(p.headIndent, 18);
    // Lengths are twentieths of a point and \fi is relative to \li: 360 / 20 = 18, and 240 / 20 =
    // 12 more gives 30.
    EXPECT_DOUBLE_EQ(p.firstLineHeadIndent, 30);
    // The right indent is kept as a negative tail indent: \ri180 becomes -9.
    EXPECT_DOUBLE_EQ(p.tailIndent, -9);
    EXPECT_DOUBLE_EQ(p.paragraphSpacingBefore, 6);
    EXPECT_DOUBLE_EQ(p.paragraphSpacing, 4);
    // A negative \sl is an exact height, so -300 sets both the lower and the upper bound to 15.
    EXPECT_DOUBLE_EQ(p.minimumLineHeight, 15);
    EXPECT_DOUBLE_EQ(p.maximumLineHeight, 15);
    // An alignment word such as \tqr holds only for the next \tx. The third stop has none before
    // it and falls back to the default alignment.
    EXPECT_EQ(p.tabStops, (std::vector<TabStop>{{36, TextAlignment::Right}, {72, TextAlignment::Center}, {108}}));
    // Position 10 lies in the word "plain" and position 19 in "link"; the tab counts as one
    // character.
    const TextAttributes& plain = original.attributesAt(10);
    EXPECT_EQ(plain.underlineStyle, 1);
    EXPECT_EQ(plain.strikethroughStyle, 1);
    EXPECT_EQ(plain.foregroundColor, (TextColor{192, 0, 0}));
    EXPECT_EQ(original.attributesAt(19).link, QStringLiteral("https://example.org/a"));

    const QByteArray written = RtfWriter::rtfData(original);
    const AttributedText back = readOrFail(written);
    ASSERT_EQ(back.string(), original.string()) << written.toStdString();
    // Unlike the host round trip, this one compares the line break as well: source and writer both
    // put \par outside the run's group, so it comes back with the same attributes.
    for (qsizetype i = 0; i < original.length(); ++i)
        EXPECT_EQ(back.attributesAt(i), original.attributesAt(i)) << "character " << i << "\n"
                                                                  << written.toStdString();
}

TEST(RichTextRtfReader, CodePagesAndUnicodeEscapes) {
    struct Row {
        const char* rtf;
        QString text;
    };
    const Row rows[] = {
        {"{\\rtf1\\ansi\\ansicpg949 \\'b0\\'a1}", QStringLiteral("가")},
        {"{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", QStringLiteral("café")},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'c0}", QStringLiteral("А")},
        {"{\\rtf1\\uc1 \\u1488?\\u-10179?\\u-8704?}", QStringLiteral("\u05D0") + QString::fromUcs4(U"\U0001F600")},
        {"{\\rtf1\\uc2 a\\u44032\\'b0\\'a1b}", QStringLiteral("a가b")},
        {"{\\rtf1\\uc0 \\u44032 x}", QStringLiteral("가x")},
        {"{\\rtf1 a{\\uc3\\u44032 ab}c}", QStringLiteral("a가c")},  // skipping stops at the group's end
        {"{\\rtf1 a\\tab b\\line c\\~d\\emdash}", QStringLiteral("a\tb\u2028c\u00A0d\u2014")},
        {"{\\rtf1 x\\\\\\{\\}}", QStringLiteral("x\\{}")},
        {"{\\rtf1 a\\par b\\par}", QStringLiteral("a\nb\n")},
        {"{\\rtf1 a{\\*\\unknown hidden}{\\info{\\title t}}b} trailing", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin3 xyzb}", QStringLiteral("ab")},
        {"{\\rtf1 a\\bin999999999}", QStringLiteral("a")},
    };
    for (const Row& r : rows) EXPECT_EQ(readOrFail(r.rtf).string(), r.text) << r.rtf;
}

TEST(RichTextRtfReader, CharacterAndParagraphProperties) {
    // A and B share a paragraph but not their character properties, because \plain stands between
    // them. C follows a \pard, so its paragraph starts afresh.
    AttributedText t = readOrFail(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Alpha;}{\\f1\\fcharset129 \\'b9\\'d9\\'c5\\'c1;}}"
        "{\\colortbl;\\red255\\green0\\blue0;}\\deftab360"
        "\\pard\\qc\\rtlpar\\li400\\fi-200\\ri100\\sb40\\sa60\\sl-300\\tqr\\tx800\\tx900 "
        "\\f1\\fs21\\b\\i\\ul\\strike\\cf1 A\\plain B\\par"
        "\\pard\\sl360\\slmult0 C}");
    ASSERT_EQ(t.string(), QStringLiteral("AB\nC"));
    const TextAttributes& a = t.attributesAt(0);
    // The family name is itself written as bytes and decoded by its \fcharset129 entry. \fs counts
    // half points, so 21 is 10.5.
    EXPECT_EQ(*a.font, (TextFont{QStringLiteral("바탕"), 10.5, true, true}));
    EXPECT_EQ(a.underlineStyle, 1);
    EXPECT_EQ(a.strikethroughStyle, 1);
    EXPECT_EQ(a.foregroundColor, (TextColor{255, 0, 0}));
    const ParagraphStyle& p = *a.paragraphStyle;
    EXPECT_EQ(p.alignment, TextAlignment::Center);
    EXPECT_EQ(p.baseWritingDirection, WritingDirection::RightToLeft);
    EXPECT_DOUBLE_EQ(p.headIndent, 20);
    // \li400 and \fi-200 give 20 - 10 = 10.
    EXPECT_DOUBLE_EQ(p.firstLineHeadIndent, 10);
    EXPECT_DOUBLE_EQ(p.tailIndent, -5);
    EXPECT_DOUBLE_EQ(p.paragraphSpacingBefore, 2);
    EXPECT_DOUBLE_EQ(p.paragraphSpacing, 3);
    EXPECT_DOUBLE_EQ(p.minimumLineHeight, 15);
    EXPECT_DOUBLE_EQ(p.maximumLineHeight, 15);
    // \deftab is document-wide and in twentieths of a point: 360 / 20 = 18.
    EXPECT_DOUBLE_EQ(p.defaultTabInterval, 18);
    EXPECT_EQ(p.tabStops, (std::vector<TabStop>{{40, TextAlignment::Right}, {45, TextAlignment::Left}}));
    const TextAttributes& b = t.attributesAt(1);
    // \plain returns to the \deff0 font at 12 points, without bold, italic or colour.
    EXPECT_EQ(*b.font, (TextFont{QStringLiteral("Alpha"), 12}));
    EXPECT_FALSE(b.foregroundColor);
    // A positive \sl with \slmult0 is only a lower bound: 360 / 20 = 18 is the minimum, and the
    // maximum stays 0. Compare the negative value above, which sets both.
    EXPECT_DOUBLE_EQ(t.attributesAt(3).paragraphStyle->minimumLineHeight, 18);
    EXPECT_EQ(t.attributesAt(3).paragraphStyle->maximumLineHeight, 0);
}

// Writer's copy of "은혜 와 굵은빨강 1234567" whose third word is bold and red: Hangul's family,
// weight and slant are the associated ones after \dbch, Latin's the plain ones.
TEST(RichTextRtfReader, WriterKeepsHangulWeightAndFamilyAfterDbch) {
    AttributedText t = readOrFail(
        "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f3\\froman\\fprq2\\fcharset0 DejaVu Serif;}"
        "{\\f7\\fnil\\fprq2\\fcharset0 DejaVu Sans;}{\\f8\\fnil\\fprq2\\fcharset0 Noto Serif CJK KR;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red192\\green0\\blue0;}\n"
        "\\pard\\plain \\s0\\rtlch\\af7\\afs24\\alang1081 \\ltrch\\lang1033\\langfe2052\\hich\\af3\\loch\\nowidctlpar"
        "\\cf0\\f3\\fs24\\lang1033\\kerning1\\dbch\\af8\\langfe2052\\ql\\ltrpar{\\dbch\n"
        "\\u51008\\'3f\\u54812\\'3f \\u50752\\'3f }{\\loch\\cf2\\dbch\\ab\\dbch\n"
        "\\u44405\\'3f\\u51008\\'3f\\u48744\\'3f\\u44053\\'3f}{\\dbch\n \\u54217\\'3f }{\\loch\n1234567}\n\\par }");
    ASSERT_EQ(t.string(), QStringLiteral("은혜 와 굵은빨강 평 1234567\n"));
    struct Row {
        int at;
        QString family;
        bool bold;
        // \cf0 points at the empty first entry of the colour table and must come back as no
        // colour, not as black.
        std::optional<TextColor> color;
    };
    const QString hangul = QStringLiteral("Noto Serif CJK KR");
    // Positions 2 and 9 are spaces: they take the Hangul family because \dbch is in force,
    // whatever their own script. Positions 5 and 8 are the two ends of the bold red word, and 12
    // is the first digit, after \loch.
    const Row rows[] = {
        {0, hangul, false, std::nullopt},
        {2, hangul, false, std::nullopt},
        {5, hangul, true, TextColor{192, 0, 0}},
        {8, hangul, true, TextColor{192, 0, 0}},
        {9, hangul, false, std::nullopt},
        {12, QStringLiteral("DejaVu Serif"), false, std::nullopt},
    };
    for (const Row& r : rows) {
        const TextAttributes& a = t.attributesAt(r.at);
        ASSERT_TRUE(a.font) << r.at;
        EXPECT_EQ(*a.font, (TextFont{r.family, 12, r.bold, false})) << r.at;
        EXPECT_EQ(a.foregroundColor, r.color) << r.at;
    }
}

TEST(RichTextRtfReader, TablesPicturesObjectsAndLinks) {
    AttributedText t = readOrFail(
        "{\\rtf1 before\\par"
        "\\trowd\\cellx1000\\cellx2000\\pard\\intbl one\\cell two\\cell\\row"
        "\\trowd\\cellx1000\\pard\\intbl three\\cell\\row"
        "\\pard after {\\*\\shppict{\\pict\\pngblip\\picw1 89504e47}}{\\nonshppict{\\pict 00}}"
        "{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8 00}}}"
        "{\\field{\\*\\fldinst HYPERLINK \"https://example.org/a\"}{\\fldrslt go}}}");
    // Each \cell ends a paragraph and \row adds nothing further. Picture and object become one
    // U+FFFC each; the \nonshppict copy and the object's \result picture add no character.
    ASSERT_EQ(t.string(), QStringLiteral("before\none\ntwo\nthree\nafter \uFFFC\uFFFCgo"));
    EXPECT_TRUE(t.attributesAt(0).paragraphStyle->textBlocks.empty());
    // Cell paragraphs name their table, then row and column, both from 0. The second \trowd
    // continues table 1, so "three" is row 1, column 0.
    EXPECT_EQ(t.attributesAt(7).paragraphStyle->textBlocks, (std::vector<TableCell>{{1, 0, 0}}));
    EXPECT_EQ(t.attributesAt(11).paragraphStyle->textBlocks, (std::vector<TableCell>{{1, 0, 1}}));
    EXPECT_EQ(t.attributesAt(15).paragraphStyle->textBlocks, (std::vector<TableCell>{{1, 1, 0}}));
    EXPECT_TRUE(t.attributesAt(21).paragraphStyle->textBlocks.empty());
    const auto& pic = t.attributesAt(27).attachment;
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->typeIdentifier, QStringLiteral("public.png"));
    // The hex digits of the picture are turned into bytes, 89 50 4e 47.
    EXPECT_EQ(pic->contents, QByteArray("\x89PNG"));
    ASSERT_TRUE(t.attributesAt(28).attachment);
    // For the object the data of \objdata is kept, not the picture in its \result.
    EXPECT_EQ(t.attributesAt(28).attachment->contents, QByteArray("\x01\x02"));
    EXPECT_EQ(t.attributesAt(29).link, QStringLiteral("https://example.org/a"));
    // The link covers the field's result only and does not reach back to the characters before it.
    EXPECT_FALSE(t.attributesAt(27).link);
}

TEST(RichTextRtfReader, RefusesWhatIsNotRtfOrBreaksALimit) {
    EXPECT_FALSE(RtfReader::read("hello"));
    EXPECT_FALSE(RtfReader::read(""));
    // This opens 301 nested groups. Unclosed groups by themselves are accepted, as the last check
    // shows, so it is the depth that is refused.
    EXPECT_FALSE(RtfReader::read(QByteArray(300, '{').prepend("{\\rtf1")));
    RtfReader::Limits small;
    small.maxTextLength = 4;
    // However the input ends: the text limit also holds for the last run when the closing
    // brace is missing.
    for (const QByteArray& rtf : {QByteArray("{\\rtf1 abcdefgh}"), QByteArray("{\\rtf1 abcdefgh"),
                                  QByteArray("{\\rtf1 {abcdefgh"), QByteArray("{\\rtf1 ab\\par cdefgh")})
        EXPECT_FALSE(RtfReader::read(rtf, small)) << rtf.toStdString();
    // The limit is inclusive: four characters pass with a maximum of four.
    EXPECT_EQ(RtfReader::read("{\\rtf1 abcd", small).value_or(AttributedText()).string(), QStringLiteral("abcd"));
    small = {};
    small.maxAttachmentBytes = 2;
    // Eight hex digits are four bytes, twice the allowed two.
    EXPECT_FALSE(RtfReader::read("{\\rtf1 {\\pict 00112233}}", small));
    // Back to the defaults before each new limit. Had the text limit of 4 stayed, it would refuse
    // the eight letters below and the input limit would go untested.
    small = {};
    small.maxInputBytes = 8;
    EXPECT_FALSE(RtfReader::read("{\\rtf1 abcdefgh}", small));
    // Unclosed groups are read up to the end.
    EXPECT_EQ(readOrFail("{\\rtf1 {abc").string(), QStringLiteral("abc"));
}

}  // namespace
}  // namespace qm
