/*
 * Checks how a range captured in a host's plain text is turned into the matching range of the
 * styled text from the pasteboard, although the two may differ in line ends or in how Hangul is
 * composed. Building the map aligns both texts and throws if they do not say the same. A lookup
 * then returns the rich range or throws an error whose kind names the reason, and one shared
 * function checks tables of both outcomes.
 */
#include "host-automation/richtext/RichTextCoordinateMap.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using MappingKind = RichTextCoordinateMap::MappingError::Kind;

RichPasteboardPayload::DecodedSelection selection(const AttributedText& t, std::set<qsizetype> seams = {}) {
    return {t, seams, {}};
}

// Expected outcome of one captured range: the rich range, or the error.
struct Case {
    TextRange captured;
    std::variant<TextRange, MappingKind> expected;
};

void check(const RichTextCoordinateMap& map, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.captured.location << ", " << c.captured.length << ")");
        try {
            TextRange r = map.richRange(c.captured);
            // Asserting the alternative first keeps std::get from throwing on the wrong one, and
            // the message then shows what the range was mapped to.
            ASSERT_TRUE(std::holds_alternative<TextRange>(c.expected)) << "mapped to " << r.location << "," << r.length;
            EXPECT_EQ(r, std::get<TextRange>(c.expected));
        } catch (const RichTextCoordinateMap::MappingError& e) {
            ASSERT_TRUE(std::holds_alternative<MappingKind>(c.expected)) << e.what();
            EXPECT_EQ(e.kind(), std::get<MappingKind>(c.expected)) << e.what();
        }
    }
}

TEST(RichTextCoordinateMap, CrLfAgainstLf) {
    RichTextCoordinateMap map(QStringLiteral("a\r\nb"), selection(AttributedText(QStringLiteral("a\nb"))));
    // Offset 2, between CR and LF, has no entry because the rich side has one unit there; from 3
    // on the rich offsets lag by one.
    EXPECT_EQ(map.boundaryMap(), (std::map<qsizetype, qsizetype>{{0, 0}, {1, 1}, {3, 2}, {4, 3}}));
    // {1, 2} runs from 1 to 3, which map to 1 and 2, giving {1, 1}. {2, 3} starts at the missing
    // offset but also ends at 5, past the text's 4 units; invalidRange is expected, so bounds come
    // before alignment.
    check(map, {{{1, 2}, TextRange{1, 1}},
                {{2, 1}, MappingKind::unalignedBoundary},
                {{0, 4}, TextRange{0, 3}},
                {{4, 0}, TextRange{3, 0}},
                {{5, 0}, MappingKind::invalidRange},
                {{-1, 1}, MappingKind::invalidRange},
                {{2, 3}, MappingKind::invalidRange}});
}

TEST(RichTextCoordinateMap, HangulSyllableAgainstItsJamo) {
    RichTextCoordinateMap map(QStringLiteral("한글"),
                              selection(AttributedText(QStringLiteral("\u1112\u1161\u11AB\u1100\u1173\u11AF"))));
    check(map, {{{0, 1}, TextRange{0, 3}}, {{1, 1}, TextRange{3, 3}}, {{0, 2}, TextRange{0, 6}}});
    // A surrogate pair is one character: its middle is no boundary.
    RichTextCoordinateMap emoji(QString::fromUcs4(U"a\U0001F600"), selection(AttributedText(QString::fromUcs4(U"a\U0001F600"))));
    check(emoji, {{{1, 1}, MappingKind::unalignedBoundary}, {{1, 2}, TextRange{1, 2}}});
}

TEST(RichTextCoordinateMap, MismatchAndEmptyTexts) {
    EXPECT_THROW(RichTextCoordinateMap(QStringLiteral("abc"), selection(AttributedText(QStringLiteral("abd")))),
                 RichTextCoordinateMap::MappingError);
    EXPECT_THROW(RichTextCoordinateMap(QStringLiteral("ab"), selection(AttributedText(QStringLiteral("ab ")))),
                 RichTextCoordinateMap::MappingError);
    RichTextCoordinateMap empty(QString(), selection(AttributedText()));
    EXPECT_EQ(empty.boundaryMap(), (std::map<qsizetype, qsizetype>{{0, 0}}));
    check(empty, {{{0, 0}, TextRange{0, 0}}, {{0, 1}, MappingKind::invalidRange}, {{1, 0}, MappingKind::invalidRange}});
}

TEST(RichTextCoordinateMap, ItemSeam) {
    RichTextCoordinateMap map(QStringLiteral("abcd"), selection(AttributedText(QStringLiteral("abcd")), {2}));
    // {1, 2} has the seam strictly inside it. Ranges that end or start at 2, and the caret on the
    // seam, still map.
    check(map, {{{1, 2}, MappingKind::crossesPasteboardItems},
                {{0, 2}, TextRange{0, 2}},
                {{2, 2}, TextRange{2, 2}},
                {{2, 0}, TextRange{2, 0}}});
}

TEST(RichTextCoordinateMap, AttachmentAndTable) {
    // The object is at 5, the paragraph "cell\n" runs from 9 to 14, and the text is 17 long.
    AttributedText rich(QStringLiteral("abcde\uFFFCgh\ncell\nend"));
    TextAttributes pic;
    pic.attachment = TextAttachment{QByteArray("png"), QString(), QStringLiteral("public.png")};
    rich.setAttributes({5, 1}, pic);
    TextAttributes table;
    table.paragraphStyle = ParagraphStyle{};
    table.paragraphStyle->textBlocks = {TableCell{1, 0, 0}};
    rich.setAttributes({10, 2}, table);  // part of the paragraph "cell\n" is enough to mark it
    RichTextCoordinateMap map(rich.string(), selection(rich));
    // The one object is listed twice, so the list's size is not a count of attachments.
    EXPECT_EQ(map.attachmentRanges(), (std::vector<TextRange>{{5, 1}, {5, 1}}));
    EXPECT_EQ(map.tableRanges(), (std::vector<TextRange>{{9, 5}}));
    // Touching is allowed, overlapping is not: carets at 5 and 6 beside the object and at 9 and 14
    // beside the table map, while the caret at 11 is inside the table. {4, 8} reaches into both,
    // and the attachment is the one reported.
    check(map, {{{4, 2}, MappingKind::intersectsAttachment},
                {{5, 0}, TextRange{5, 0}},
                {{6, 0}, TextRange{6, 0}},
                {{0, 5}, TextRange{0, 5}},
                {{8, 1}, TextRange{8, 1}},
                {{13, 1}, MappingKind::intersectsTable},
                {{11, 0}, MappingKind::intersectsTable},
                {{9, 0}, TextRange{9, 0}},
                {{14, 0}, TextRange{14, 0}},
                {{4, 8}, MappingKind::intersectsAttachment},
                {{17, 0}, TextRange{17, 0}}});
}

TEST(RichTextCoordinateMap, MapsADecodedPayload) {
    namespace pt = pasteboard_types;
    PasteboardItemData first;
    first.insert(pt::plainText, "a\r\nb");
    first.insert(pt::rtf, "{\\rtf1 {\\b a}\\par b}");
    PasteboardItemData second;
    second.insert(pt::plainText, "\xea\xb0\x80");  // 가
    RichPasteboardPayload payload{{first, second}};
    // The RTF gives "a\nb", 3 units for the plain text's 4, so the second item starts at captured
    // offset 4 and rich offset 3.
    const QString captured = QStringLiteral("a\r\nb가");
    RichTextCoordinateMap map(captured, payload.decodedSelection(captured));
    check(map, {{{3, 2}, MappingKind::crossesPasteboardItems}, {{4, 1}, TextRange{3, 1}}, {{0, 3}, TextRange{0, 2}}});
}

}  // namespace
}  // namespace qm
