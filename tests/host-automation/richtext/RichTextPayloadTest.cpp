/*
 * Exercises the conversion between pasteboard items and attributed text in both directions. Small
 * helpers build items from type and byte pairs. The decoding tests check which rendition wins and
 * which error kind is thrown when the renditions, the plain string or the captured text disagree.
 * The encoding tests take attributed text through RTF, HTML or XHTML and read it back, comparing
 * characters first and then attributes at chosen UTF-16 offsets. Those offsets are counted by hand
 * from the sample strings, so editing a sample means recounting them.
 */
#include "host-automation/richtext/HtmlTextReader.h"
#include "host-automation/richtext/RichPasteboardPayload.h"
#include "host-automation/richtext/RtfReader.h"
#include "host-automation/richtext/ScrivelRichTextWriter.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using DecodeKind = RichPasteboardPayload::DecodeError::Kind;
namespace pt = pasteboard_types;

// The body goes in verbatim, so it must be valid RTF with balanced braces; rtfOf("ax") gives
// {\rtf1\ansi\ansicpg949 ax}. The space after 949 ends the control word and does not become text.
QByteArray rtfOf(const char* body) { return QByteArray("{\\rtf1\\ansi\\ansicpg949 ") + body + "}"; }

PasteboardItemData item(std::initializer_list<std::pair<QString, QByteArray>> types) {
    PasteboardItemData d;
    for (const auto& [k, v] : types) d.insert(k, v);
    return d;
}

// Turns a thrown DecodeError into a value a test can compare. Success gives nullopt and leaves
// message untouched; an exception of another type still escapes and fails the test.
std::optional<DecodeKind> decodeFailure(const RichPasteboardPayload& p, const QString& captured, QString* message = nullptr) {
    try {
        p.decodedSelection(captured);
    } catch (const RichPasteboardPayload::DecodeError& e) {
        if (message) *message = e.message();
        return e.kind();
    }
    return std::nullopt;
}

TEST(RichTextPayload, DecodingOrderAndAgreementWithThePlainString) {
    struct Row {
        const char* name;
        PasteboardItemData item;
        std::optional<QString> text;  // absent: the item is refused
        // Tells whether the first character carries a font, which separates a result read from RTF
        // or HTML from one built out of the bare string.
        bool attributed;
    };
    // A rich rendition is accepted when its characters match the plain string: with "ab" beside
    // RTF "ax", the matching HTML is taken instead. If no rendition matches, the item is refused
    // and does not fall back to the string, which serves by itself just when no rich or
    // host-private type is present. The UTF-16 row passes length 6 (two mark bytes, four text
    // bytes) because the data holds zero bytes, and its literal is split so that \xfe does not
    // swallow the following "a" as a hex digit.
    const Row rows[] = {
        {"rtf agrees up to CR LF", item({{pt::plainText, "a\r\nb"}, {pt::rtf, rtfOf("{\\b a\\par b}")}}),
         QStringLiteral("a\nb"), true},
        {"rtf differs, html agrees",
         item({{pt::plainText, "ab"}, {pt::rtf, rtfOf("ax")}, {pt::html, "<p><b>ab</b></p>"}}), QStringLiteral("ab"),
         true},
        {"neither agrees", item({{pt::plainText, "ab"}, {pt::rtf, rtfOf("ax")}, {pt::html, "<p>ay</p>"}}), std::nullopt,
         false},
        {"host private types and a string", item({{pt::plainText, "ab"}, {pasteboard_type::hostPrivatePrefix + "doc", "x"}}),
         std::nullopt, false},
        {"only a string", item({{pt::plainText, "ab"}}), QStringLiteral("ab"), false},
        {"utf-16 string", item({{pt::plainText, QByteArray("\xff\xfe"
                                                           "a\0b\0",
                                                           6)}}),
         QStringLiteral("ab"), false},
        {"no string: first readable rendition",
         item({{pt::html, "<p>html</p>"}, {pt::rtf, rtfOf("rtf")}, {pt::rtfd, "x"}}), QStringLiteral("rtf"), true},
        {"no string, rtf unreadable", item({{pt::html, "<p>html</p>"}, {pt::rtf, "garbage"}}), QStringLiteral("html"),
         true},
        {"rtfd only: no reader here", item({{pt::rtfd, "x"}, {pt::flatRtfd, "y"}}), std::nullopt, false},
        {"nothing", item({}), std::nullopt, false},
    };
    for (const Row& r : rows) {
        auto t = RichPasteboardPayload::decode(r.item);
        // Has to be fatal: the lines below dereference both optionals.
        ASSERT_EQ(t.has_value(), r.text.has_value()) << r.name;
        if (!t) continue;
        EXPECT_EQ(t->string(), *r.text) << r.name;
        EXPECT_EQ(t->attributesAt(0).font.has_value(), r.attributed) << r.name;
    }
}

TEST(RichTextPayload, SelectionJoinsItemsAndReportsTheFailingItem) {
    RichPasteboardPayload p{{item({{pt::plainText, "ab"}}), item({{pt::plainText, "cd"}, {pt::rtf, rtfOf("cd")}})}};
    auto d = p.decodedSelection(QStringLiteral("abcd"));
    EXPECT_EQ(d.attributedText.string(), QStringLiteral("abcd"));
    EXPECT_EQ(d.itemBoundaries, (std::set<qsizetype>{2}));
    // Ranges are start and length, so {2, 2} is "cd", the two characters from offset 2, not an
    // empty range.
    EXPECT_EQ(d.itemRanges, (std::vector<TextRange>{{0, 2}, {2, 2}}));
    // Both items decode here; it is the joined "abcd" that differs from the captured text.
    EXPECT_EQ(decodeFailure(p, QStringLiteral("abce")), DecodeKind::capturedTextMismatch);

    // The captured "abab" equals the joined plain strings, so the failure can come just from the
    // second item, whose RTF says "xy". The message numbers items from one.
    RichPasteboardPayload bad{{item({{pt::plainText, "ab"}}), item({{pt::plainText, "ab"}, {pt::rtf, rtfOf("xy")}})}};
    QString message;
    EXPECT_EQ(decodeFailure(bad, QStringLiteral("abab"), &message), DecodeKind::unsupportedItem);
    EXPECT_EQ(message, QStringLiteral("원본 클립보드의 2번째 항목을 해석하지 못해 편집을 중단했습니다."));

    // An empty captured string would equal a join of no items, yet a payload without items is
    // still refused.
    RichPasteboardPayload empty;
    EXPECT_EQ(decodeFailure(empty, QString()), DecodeKind::emptyPayload);
    EXPECT_THROW(empty.validateExactText(QString()), RichPasteboardPayload::DecodeError);
}

TEST(RichTextPayload, ExactTextIgnoresOnlyLineEndsAndComposition) {
    RichPasteboardPayload p{{item({{pt::plainText, "가\r\nb"}})}};
    EXPECT_NO_THROW(p.validateExactText(QStringLiteral("가\nb")));
    // U+1100 U+1161 is the decomposed spelling of the same syllable, here combined with a lone CR
    // in place of CR LF.
    EXPECT_NO_THROW(p.validateExactText(QStringLiteral("\u1100\u1161\rb")));
    try {
        p.validateExactText(QStringLiteral("가\nb "));
        // Reached if no exception was thrown; without it a call that wrongly succeeds would pass
        // unnoticed.
        ADD_FAILURE() << "a trailing space must be refused";
    } catch (const RichPasteboardPayload::DecodeError& e) {
        EXPECT_EQ(e.kind(), DecodeKind::exactTextMismatch);
        EXPECT_EQ(e.message(),
                  QStringLiteral("붙여넣기 서식의 실제 글자와 적용할 결과가 일치하지 않아 적용을 중단했습니다."));
    }
}

TEST(RichTextPayload, EncodingCarriesSafeRenditionsAndRefusesWhatNeedsRtfd) {
    TextAttributes bold;
    bold.font = TextFont{QStringLiteral("Noto Serif CJK KR"), 14, true};
    AttributedText text(QStringLiteral("굵게 ab"), bold);

    auto plainOnly = RichPasteboardPayload::encodedItems(text, {});
    ASSERT_EQ(plainOnly.size(), 1u);
    EXPECT_EQ(plainOnly[0].keys(), (QStringList{pt::rtf, pt::plainText}));  // sorted

    // The hint's values are empty, so the presence of a type is what asks for HTML. The unknown
    // private type is not carried into the output.
    auto withHtml = RichPasteboardPayload::encodedItems(text, {item({{pt::rtf, ""}, {pt::html, ""}, {"x.private", ""}})});
    EXPECT_EQ(withHtml[0].keys(), (QStringList{pt::html, pt::rtf, pt::plainText}));
    EXPECT_EQ(withHtml[0][pt::plainText], QByteArray("굵게 ab"));
    // What was encoded decodes back to the same characters, font and size.
    auto back = RichPasteboardPayload::decode(withHtml[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), text.string());
    EXPECT_EQ(back->attributesAt(0).font, bold.font);
    auto html = HtmlTextReader::read(withHtml[0][pt::html]);
    ASSERT_TRUE(html);
    EXPECT_EQ(html->string(), text.string());
    EXPECT_DOUBLE_EQ(html->attributesAt(0).font->pointSize, 14);

    // Two separate grounds for refusal: U+FFFC in the text, with or without hints, and an RTFD
    // type among the hints even when the text is plain.
    const std::pair<AttributedText, std::vector<PasteboardItemData>> refused[] = {
        {AttributedText(QStringLiteral("a\uFFFCb")), {}},
        {AttributedText(QStringLiteral("a\uFFFCb")), {item({{pt::rtf, ""}})}},
        {AttributedText(QStringLiteral("ab")), {item({{pt::flatRtfd, ""}})}},
        {AttributedText(QStringLiteral("ab")), {item({{pt::rtfd, ""}})}},
    };
    for (const auto& [t, hints] : refused) {
        try {
            RichPasteboardPayload::encodedItems(t, hints);
            ADD_FAILURE() << t.string().toStdString();
        } catch (const RichPasteboardPayload::EncodeError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("표·첨부 개체를 포함한 결과의 서식을 안전하게 만들지 못해 적용을 중단했습니다."));
        }
    }
}

TEST(RichTextPayload, RtfExporterRoundTripsParagraphStylesTablesAndLinks) {
    TextAttributes a;
    // RTF counts font size in half-points, so 10.5 survives as the whole number 21.
    a.font = TextFont{QStringLiteral("Alpha"), 10.5, false, true};
    ParagraphStyle st;
    st.headIndent = 10;
    st.firstLineHeadIndent = 30;
    st.lineHeightMultiple = 1.25;
    st.alignment = TextAlignment::Center;
    st.tabStops = {{40, TextAlignment::Right}};
    a.paragraphStyle = st;
    a.foregroundColor = TextColor{0, 128, 0};
    // Braces are RTF syntax and must come back as text. The emoji takes two UTF-16 units, so this
    // part is 9 long, "c1\n" starts at 9 and "c2\n" at 12.
    AttributedText t(QStringLiteral("첫 {줄}\t😀\n"), a);
    TextAttributes cell = a;
    cell.paragraphStyle->textBlocks = {TableCell{1, 0, 0}};
    t.append(AttributedText(QStringLiteral("c1\n"), cell));
    cell.paragraphStyle->textBlocks = {TableCell{1, 0, 1}};
    t.append(AttributedText(QStringLiteral("c2\n"), cell));
    TextAttributes link = a;
    link.link = QStringLiteral("https://example.org/?q=\"x\"");
    t.append(AttributedText(QStringLiteral("link"), link));

    auto items = RichPasteboardPayload::encodedItems(t, {});
    // Calls the RTF reader directly, so the plain string cannot mask a difference in the RTF.
    auto back = RtfReader::read(items[0][pt::rtf]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->string(), t.string());
    EXPECT_EQ(back->attributesAt(0).font, a.font);
    EXPECT_EQ(back->attributesAt(0).foregroundColor, a.foregroundColor);
    const ParagraphStyle& got = *back->attributesAt(0).paragraphStyle;
    EXPECT_DOUBLE_EQ(got.firstLineHeadIndent, 30);
    EXPECT_DOUBLE_EQ(got.lineHeightMultiple, 1.25);
    EXPECT_EQ(got.alignment, TextAlignment::Center);
    EXPECT_EQ(got.tabStops, st.tabStops);
    // Offset 12 is the "c" of "c2", which must keep its own cell and not that of "c1".
    EXPECT_EQ(back->attributesAt(12).paragraphStyle->textBlocks, (std::vector<TableCell>{{1, 0, 1}}));
    // The quotes in the link return percent-encoded, so the address is equivalent but not
    // identical to the one given.
    EXPECT_EQ(back->attributesAt(t.length() - 1).link, QStringLiteral("https://example.org/?q=%22x%22"));
}

TEST(RichTextPayload, HtmlReaderLoadsNoResourceAndKeepsTables) {
    auto t = HtmlTextReader::read(
        "<html><head><link rel=\"stylesheet\" href=\"file:///etc/passwd\"></head><body>"
        "<p style=\"margin-left:20pt\">x<img src=\"file:///etc/hostname\">y</p>"
        "<table><tr><td>a</td><td>b</td></tr></table></body></html>");
    ASSERT_TRUE(t);
    // The image leaves U+FFFC as its placeholder at offset 1, between "x" and "y".
    ASSERT_TRUE(t->string().startsWith(QStringLiteral("x\uFFFCy\n")));
    EXPECT_TRUE(t->attributesAt(1).attachment);
    // The attachment exists but holds no bytes, showing that the image's file was not read.
    EXPECT_TRUE(t->attributesAt(1).attachment->contents.isEmpty());
    // The text before the table has no "a", so the first match is the first cell.
    qsizetype a = t->string().indexOf(u'a');
    ASSERT_GT(a, 0);
    EXPECT_EQ(t->attributesAt(a).paragraphStyle->textBlocks.size(), 1u);
    // Input without tags is refused, not returned as plain text.
    EXPECT_FALSE(HtmlTextReader::read("no markup"));
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(RichTextPayload, HostXhtmlReadsBackWithItsTextSizesAndIndents) {
    TextAttributes a;
    a.font = TextFont{QStringLiteral("F"), 10.5};
    ParagraphStyle st;
    st.headIndent = 20;
    st.firstLineHeadIndent = 5;
    st.paragraphSpacing = 6;
    st.lineHeightMultiple = 1.6;
    a.paragraphStyle = st;
    // "<b>" and "&" are literal characters here, so the writer must escape them for the reader to
    // return them as text.
    AttributedText t(QStringLiteral("가 <b>&\n\n둘"), a);
    auto back = HtmlTextReader::read(ScrivelRichTextWriter::xhtmlData(t, QStringLiteral("F")));
    ASSERT_TRUE(back);
    // The blank paragraph's &nbsp; stays a no-break space.
    EXPECT_EQ(back->string(), QStringLiteral("가 <b>&\n\u00A0\n둘"));
    // Offsets in the text read back, which is one longer than the source because the blank
    // paragraph gains a character: 0 is the first syllable, 3 the "b" inside the literal "<b>", 9
    // the last syllable after the blank paragraph.
    for (qsizetype i : {0, 3, 9}) {
        const TextAttributes& got = back->attributesAt(i);
        EXPECT_EQ(got.font->family, QStringLiteral("F"));
        EXPECT_DOUBLE_EQ(got.font->pointSize, 10.5);
        EXPECT_DOUBLE_EQ(got.paragraphStyle->headIndent, 20);
        EXPECT_DOUBLE_EQ(got.paragraphStyle->firstLineHeadIndent, 5);
        EXPECT_DOUBLE_EQ(got.paragraphStyle->paragraphSpacing, 6);
        EXPECT_DOUBLE_EQ(got.paragraphStyle->lineHeightMultiple, 1.6);
    }
}

}  // namespace
}  // namespace qm
